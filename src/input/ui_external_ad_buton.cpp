// UIExternalAdButon: a plain button; everything it does is its action's handler's business.
#include "src/input/ui_external_ad_buton.h"
