#include "platform/host/host_options.h"
