/*
 * Passes page button clicks on to the pop-up window and drops them while no parent is set.
 */
#include "app/frame/clsHTMLEvents.h"

#include "app/frame/frm_PopUp.h"

namespace kestravo3 {

void clsHTMLEvents::WebButtonClick(const std::string& id) {
    if (parent_) parent_->OnPageButtonClick(id);
}

}  // namespace kestravo3
