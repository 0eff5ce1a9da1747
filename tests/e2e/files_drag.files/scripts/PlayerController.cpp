// Runs no code when called and leaves all state alone.
void Update() {
}
