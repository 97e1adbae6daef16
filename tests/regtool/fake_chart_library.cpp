// Stand-ins for the chart control library: built once per status, or without
// the entry point when no status is given.
#include <cstdint>

#ifdef FAKE_STATUS
extern "C" __attribute__((visibility("default"))) std::int32_t DllRegisterServer() {
  return static_cast<std::int32_t>(FAKE_STATUS);
}
#else
extern "C" __attribute__((visibility("default"))) std::int32_t DllUnregisterServer() { return 0; }
#endif
