// Linked with the whole of gridwell_windows and nothing above it (see CMakeLists.txt): the link
// itself is the check. Never run.
int main() { return 0; }
