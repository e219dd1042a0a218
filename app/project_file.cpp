#include "app/project_file.h"

// Being written.
