#include "platform/state/observable.h"
