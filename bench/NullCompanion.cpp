// A companion application that does nothing and ends at once. The benchmark's
// exports start it as they would start the real one, so that the launch is timed
// as part of each export while no companion work competes with the next run. A
// console program: under Wine, starting a windowed one costs several times more,
// since the parent waits until the child has loaded its libraries.
int main() { return 0; }
