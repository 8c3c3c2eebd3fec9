#pragma once
// The receiver of the clicks of the pop-up's page buttons: every element named "CommandButton"
// of a page reports its clicks here, and the click goes on to the pop-up window.
#include <string>

namespace kestravo3 {

class frm_PopUp;

class clsHTMLEvents {
public:
    ~clsHTMLEvents() { parent_ = nullptr; }

    frm_PopUp* Parent() const { return parent_; }
    void setParent(frm_PopUp* parent) { parent_ = parent; }

    // A page button was clicked: the element's id goes to the pop-up's OnPageButtonClick.
    void WebButtonClick(const std::string& id);

private:
    frm_PopUp* parent_ = nullptr;
};

}  // namespace kestravo3
