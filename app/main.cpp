// Placeholder until the harness and the application delegate land.
int main() { return 0; }
