#pragma once

namespace platform::ui {

// Puts the toolkit's own dialogs (file dialogs, print dialogs, standard buttons) into a
// language of the dispatcher (1 Portuguese, 2 Spanish, 3 English), from the toolkit's
// installed translations; without them the toolkit keeps its built-in English.
void loadToolkitTranslation(int language);

}  // namespace platform::ui
