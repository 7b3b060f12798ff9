/*
 * Starts the calculator afresh by running each module's own reset.
 */
#include "calc/modules.h"

#include "calc/app_state.h"
#include "calc/groups.h"
#include "calc/money_field.h"

namespace calc {

void ResetModules() {
  ResetApp();
  ResetCategories();
  ResetMoneyFields();
}

}  // namespace calc
