#pragma once
// The one switch of the core's paths that test sixteen bytes at once (the phrase search, the phrase
// index, the numeral test): SSE2, which every x86-64 processor has, where the compiler may use it.
// Elsewhere the same paths go a byte or a word at a time.

#if defined(__SSE2__)
#include <emmintrin.h>
#define TALLYSCOPE_SSE2 1
#endif
