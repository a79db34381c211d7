#include "src/input/ui_base_button.h"

void UIBaseButton::ButtonClick() {
    if (!ButtonClicked.HasSubscribers()) return;
    ButtonClicked.Invoke(this, EventArgs{});
}
