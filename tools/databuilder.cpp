// zv_databuilder PROGRAM_FOLDER: writes the generated sample data (Data/, Maps/) into a program folder.
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER\n", argv[0]);
        return 2;
    }
    return 0;
}
