/*
 * An empty struct that gives High.cpp a header to include.
 */
#pragma once
struct Low {};
