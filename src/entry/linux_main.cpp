#include "entry/run_lintrel.h"

int main(int argc, char** argv) { return lintrel::RunLintrel(argc, argv); }
