#pragma once

namespace kavrin::pova::common {

// Registers the toolkit's classes with the platform's object runtime, under the names UIKit
// calls them by, with their superclasses and the selectors they answer: the waiting alert
// ("KVNAlertViewType"), the progress bar ("KVNProgressBar"), and under "Kavrin.Pova.Common."
// the location manager, its delegate, the long-touch annotation, the keypad's Done button, the
// message box, the badge view, the badged cell and the SMS composer's delegate. Registers the platform's own
// classes first. Runs once.
void RegisterToolkitClasses();

}  // namespace kavrin::pova::common
