#pragma once
// LifetimeBound: marks a function whose result refers into an argument (or into the object it is
// called on), so that clang warns where that result outlives a temporary (-Wdangling).

#if defined(__clang__)
#define DTU_LIFETIMEBOUND [[clang::lifetimebound]]
#else
#define DTU_LIFETIMEBOUND
#endif
