#include "game/ghost/GhostBuilder.h"

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/ghost/GhostRecorder.h"
#include "game/ghost/GhostTruck.h"

namespace game {

GhostBuilder::Built GhostBuilder::build(engine::Scene& s, TimeCounter2& countdown,
                                        engine::GameObject& completePanel) {
  engine::GameObject& recorderObject = s.create("GhostRecorder");
  auto& recorder = recorderObject.add_component<GhostRecorder>();
  recorder.countdown = countdown;
  recorder.completePanel = completePanel;

  engine::GameObject& ghostObject = s.create("Ghost");
  auto& ghost = ghostObject.add_component<GhostTruck>();
  ghost.countdown = countdown;
  // One mesh in one material, so the ghost costs one draw call: the truck's outline in boxes
  // (about 2.5 m wide, 3.4 m tall, 8 m long, facing -z), no collider, no shadow, not on the
  // minimap.
  engine::GameObject& model = s.create("GhostModel", &ghostObject);
  engine::MeshBuilder mb;
  const engine::Color c = engine::Color::white();
  mb.box({0, 1.9f, 1.2f}, {2.4f, 2.6f, 5.2f}, c);   // the body
  mb.box({0, 1.6f, -2.5f}, {2.4f, 2.0f, 2.2f}, c);  // the cab
  mb.box({0, 0.75f, 0.0f}, {2.2f, 0.5f, 7.8f}, c);  // the chassis
  for (float z : {-2.6f, 2.4f})
    for (float x : {-1.05f, 1.05f}) mb.box({x, 0.5f, z}, {0.45f, 1.0f, 1.0f}, c);
  auto material = std::make_shared<engine::Material>("Ghost", kColour);
  material->set_transparent(true);
  auto& renderer = model.add_component<engine::MeshRenderer>(mb.build_shared(), material);
  renderer.set_cast_shadows(false);
  renderer.set_layers(engine::MeshRenderer::kWorld);
  ghost.model = model;
  return {&recorder, &ghost};
}

}  // namespace game
