// The program's entry point. Until the application object exists it only starts and ends.
int main() { return 0; }
