// The game's version string, shown by --version.
namespace orchard {
const char* gameVersion() { return "0.1.0"; }
} // namespace orchard
