// Does nothing when called, because the body holds no statements.
void Update() {
}
