// Linked into every program of a sanitizer build (SKIPWAGON_KEEP_LIBRARIES_LOADED): unloading a
// shared library becomes a no-op. Mesa unloads its drivers and GLFW its X11 helpers when they
// shut down, before LeakSanitizer looks at the heap at exit; what they still held was then
// reported as leaks from "<unknown module>", with no name to check or suppress. Kept loaded,
// those allocations stay reachable from the libraries' own data (see docs/ci.md).
extern "C" int dlclose(void* handle) {
  static_cast<void>(handle);
  return 0;
}
