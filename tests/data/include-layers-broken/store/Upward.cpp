// An include that runs upward: the layer check must refuse this folder.
#include "ui/editor/GridView.h"
