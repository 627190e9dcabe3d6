// The engine's analyses are not linked yet: the benchmarks use the tests'
// stand-in of the inspection queries until they are.
#include "tests/ng/interim_inspect.cpp"
