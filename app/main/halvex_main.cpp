// halvex: the self-service client in the terminal front end. Its options are the platform's
// (--home DIR, --bundle DIR), --manual-gps and --help; halvex.conf in the home folder names the
// service.
#include "app/app_main.h"
#include "app/application_classes.h"

int main(int argc, char** argv) {
    application::RegisterApplicationClasses();
    return application::AppMain::Main(argc, argv);
}
