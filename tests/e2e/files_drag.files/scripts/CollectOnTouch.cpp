// Has an empty body, so calling it changes nothing.
void Update() {
}
