// The program's entry: the kit builds its application from the command line and hands it to Main,
// whose result is the exit code.

#include "app/Main.h"
#include "platform/kit/ZafApplication.h"

int main(int argc, char** argv) {
    ZafApplication application(argc, argv);
    return Main(application);
}
