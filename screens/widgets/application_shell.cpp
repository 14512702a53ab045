#include "screens/widgets/application_shell.h"

#include "appdata/app_settings.h"

namespace application {

ApplicationShell* ApplicationShell::Current() {
    auto object = kavrin::pova::orlen::AppSettings::Instance().AppDelegateObject();
    // The delegate lives as long as the application; the settings hold it weakly.
    return dynamic_cast<ApplicationShell*>(object.get());
}

}  // namespace application
