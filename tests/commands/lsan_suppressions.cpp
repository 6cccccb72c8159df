// fontconfig, under cairo's text and poppler's PDF reading, keeps its caches
// until the process ends; LeakSanitizer reports them at exit though nothing
// is lost per calendar or per leaflet read.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
