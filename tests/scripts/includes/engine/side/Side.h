/*
 * A second header for High.cpp to include, with one empty struct.
 */
#pragma once
struct Side {};
