// In-cell editing of the grid control: which editor opens on the current cell and where, how the
// text editor, the list editor and the lookup button react to keys, clicks and focus, how an edit
// is written back, and the keys of the inner grid that change cells at once.
//
// An open editor is written back exactly once: EndEdit hides the editor before it raises
// AfterEdit, and every later path (the focus leaving it, the current cell moving, a scroll)
// finds it hidden. miEditRow and miEditCol keep the write on the edited cell.
#include <algorithm>
#include <vector>

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

#include "controls/grid/LookupList.h"
#include "controls/grid/OVIGrid.h"
#include "controls/grid/ToolkitBoundary.h"
#include "platform/automation/Rounding.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VirtualKeys.h"

namespace OVIGrid {

namespace automation = platform::automation;
namespace forms = platform::forms;
namespace keys = forms::keys;
using automation::Variant;
namespace ev = gridEvents;

namespace {

// The editors' keys and focus, handed to the control.
class EditorFilter : public QObject {
public:
    explicit EditorFilter(std::function<bool(QObject*, QEvent*)> handle) : handle_(std::move(handle)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        bool handled = false;
        atToolkitBoundary([&] { handled = handle_(watched, event); });
        return handled;
    }

private:
    std::function<bool(QObject*, QEvent*)> handle_;
};

Qt::Alignment textAlignment(int a) {
    if (a >= 3 && a <= 5) return Qt::AlignHCenter | Qt::AlignVCenter;
    if (a >= 6 && a <= 8) return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QFont gridFont(const FlexGrid& g) {
    QFont f(QString::fromStdString(g.FontName()));
    f.setPointSizeF(g.FontSize());
    return f;
}

// The first item whose beginning equals the character, without regard to case; -1 for none.
int firstItemStartingWith(const QListWidget& list, int16_t keyAscii) {
    const QString ch = QString(QChar(static_cast<char16_t>(static_cast<uint16_t>(keyAscii))));
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text().left(1).compare(ch, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The item whose text is the given one; -1 for none.
int itemWithText(const QListWidget& list, const std::string& text) {
    const QString wanted = QString::fromStdString(text);
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text() == wanted) return i;
    return -1;
}

}  // namespace

// The characters Ctrl+C and Ctrl+V type.
constexpr int16_t kCtrlC = 3;
constexpr int16_t kCtrlV = 22;

bool OVIGrid::isLookupCell(int32_t row, int32_t col) const { return ColHasLookup(col) || RowHasLookup(row); }
bool OVIGrid::isCheckCell(int32_t row, int32_t col) const { return ColHasCheck(col) || RowHasCheck(row); }

void OVIGrid::wireEditors() {
    editorFilter_ = std::make_unique<EditorFilter>([this](QObject* watched, QEvent* event) {
        const bool text = watched == text1_.data();
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            if (!text) return List1_KeyDown(e->key());
            // The key goes down, then its character is pressed in the editor (Enter as 0),
            // also when the key-down closed it.
            const bool handled = Text1_KeyDown(e->key());
            return Text1_KeyPress(*e) || handled;
        }
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
            if (text) Text1_LostFocus();
            else List1_LostFocus();
            return false;
        default: return false;
        }
    });
    text1_->installEventFilter(editorFilter_.get());
    list1_->installEventFilter(editorFilter_.get());
    list1_->onClick = [this] { atToolkitBoundary([this] { List1_Click(); }); };
    list1_->onDblClick = [this] { atToolkitBoundary([this] { closeList(); }); };
}

void OVIGrid::giveGridFocus() {
    flex_->widget()->setFocus(Qt::OtherFocusReason);
    // Where the focus did not move (no active window), the editors lose it all the same.
    if (!text1_->isHidden()) Text1_LostFocus();
    if (!list1_->isHidden()) List1_LostFocus();
}

// --- StartEdit ----------------------------------------------------------------------------------

bool OVIGrid::StartEdit(int16_t KeyAscii) {
    int32_t r = flex_->Row(), c = flex_->Col();
    bool cancel = false;
    raise(ev::BeforeEdit, r, c, cancel);
    if (cancel) return false;
    const int32_t row = flex_->Row(), col = flex_->Col();  // the host's changes to r and c do not count
    if (ColAllowEdit(col)) {
        if (autoNewRow_ && row == flex_->Rows() - 1 && RowEmpty(row).toBoolean()) btnGrid_Click(0);
        const int32_t curRow = flex_->Row(), curCol = flex_->Col();
        if (isLookupCell(curRow, curCol) && (ColHasLookupControl(curCol) || RowHasLookupControl(curRow))) {
            ShowColLookupControl(curRow, curCol);
        } else if (isLookupCell(curRow, curCol)) {
            if (list1_->isHidden()) {
                openListEditor(KeyAscii);
            } else {
                list1_->hide();
                giveGridFocus();
            }
        } else {
            openTextEditor(KeyAscii);
        }
        return true;
    }
    if (KeyAscii == keys::Space && isCheckCell(row, col)) {
        const int32_t state = CheckVal(Variant(row), Variant(col)) == 1 ? 0 : 1;
        SetCheckVal(Variant(row), Variant(col), state);
        int32_t er = flex_->Row(), ec = flex_->Col();
        std::string value = std::to_string(state);
        raise(ev::AfterEdit, er, ec, value);
    }
    return false;
}

void OVIGrid::openListEditor(int16_t KeyAscii) {
    miKeyCol = -1;
    FillLookupList(flex_->Row(), flex_->Col());
    list1_->setFont(gridFont(*flex_));
    const auto g = forms::geometryTwips(*flex_->widget());
    // The cell's place in the platform's twips, like the grid's own place.
    const int32_t cellH = flex_->platformTwips(flex_->CellHeight());
    auto place = forms::geometryTwips(*list1_);
    place.left = g.left + flex_->platformTwips(flex_->CellLeft());
    place.top = g.top + flex_->platformTwips(flex_->CellTop()) + cellH;
    if (flex_->CellWidth() > 0) place.width = flex_->platformTwips(flex_->CellWidth());
    if (cellH > 0) {
        int32_t n =
            static_cast<int32_t>(automation::RoundHalfEven(static_cast<double>(g.height - place.top - cellH) / cellH));
        if (listBoxRows_ < n) n = listBoxRows_;
        if (n * cellH > 0) place.height = n * cellH;
    }
    forms::setGeometryTwips(*list1_, place);
    list1_->raise();
    miEditRow = flex_->Row();
    miEditCol = flex_->Col();
    list1_->show();
    list1_->setFocus(Qt::OtherFocusReason);
    // The first item that begins with the typed character; choosing it raises the list's Click.
    int chosen = -1;
    try {
        chosen = firstItemStartingWith(*list1_, KeyAscii);
        if (chosen >= 0) list1_->setCurrentRow(chosen);
    } catch (const std::exception&) {
    }
    // Otherwise the list opens on the cell's value, or on nothing, and that is no choice: the
    // user chooses with a click or Return, or leaves with Escape.
    if (chosen < 0 && !list1_->isHidden()) list1_->selectQuietly(itemWithText(*list1_, flex_->Text()));
}

void OVIGrid::openTextEditor(int16_t KeyAscii) {
    int a = flex_->CellAlignment();
    if (a == 0) a = flex_->ColAlignment(flex_->Col());
    text1_->setAlignment(textAlignment(a));
    text1_->setFont(gridFont(*flex_));
    if (KeyAscii > keys::Space || KeyAscii < 0) {
        text1_->setText(QString(QChar(static_cast<char16_t>(static_cast<uint16_t>(KeyAscii)))));
    } else {
        text1_->setText(QString::fromStdString(flex_->Text()));
    }
    text1_->setCursorPosition(static_cast<int>(text1_->text().size()));
    miEditRow = flex_->Row();
    miEditCol = flex_->Col();
    const auto g = forms::geometryTwips(*flex_->widget());
    forms::setGeometryTwips(
        *text1_, {g.left + flex_->platformTwips(flex_->CellLeft()), g.top + flex_->platformTwips(flex_->CellTop()),
                  flex_->platformTwips(flex_->CellWidth()) - 10, flex_->platformTwips(flex_->CellHeight()) - 10});
    text1_->raise();
    text1_->show();
    text1_->setFocus(Qt::OtherFocusReason);
}

// --- EndEdit and the lookup button --------------------------------------------------------------

void OVIGrid::EndEdit(bool bTextOnly) {
    if (!text1_->isHidden()) {
        flex_->SetTextMatrix(miEditRow, miEditCol, text1_->text().toStdString());
        text1_->hide();
        int32_t r = miEditRow, c = miEditCol;
        std::string value = flex_->TextMatrix(miEditRow, miEditCol);
        raise(ev::AfterEdit, r, c, value);
    }
    if (bTextOnly || list1_->isHidden()) return;
    if (QListWidgetItem* item = list1_->currentItem(); item && item->isSelected()) {
        flex_->SetTextMatrix(miEditRow, miEditCol, item->text().toStdString());
        if (miKeyCol >= 0 && miKeyCol < flex_->Cols())
            flex_->SetTextMatrix(miEditRow, miKeyCol, std::to_string(item->data(Qt::UserRole).toInt()));
    }
    list1_->hide();
    int32_t r = miEditRow, c = miEditCol;
    std::string value = flex_->TextMatrix(miEditRow, miEditCol);
    raise(ev::AfterEdit, r, c, value);
}

void OVIGrid::ShowLookupButton(bool bHide) {
    if (!cmdLookup_) return;
    FlexGrid& g = *flex_;
    bool show = false;
    if (g.Rows() > 0 && g.Cols() > 0) {
        const int32_t row = g.Row(), col = g.Col();
        show = g.ColWidth(col) > 0 && g.RowHeight(row) > 0 && ColAllowEdit(col) && isLookupCell(row, col) && !bHide;
    }
    if (!show) {
        cmdLookup_->SetVisible(false);
        return;
    }
    const int32_t w = cmdLookup_->Width();
    // The button's place in the platform's twips (the cell's own are scaled with the grid's cells).
    const int32_t left = g.platformTwips(g.CellLeft()), top = g.platformTwips(g.CellTop());
    const int32_t width = g.platformTwips(g.CellWidth()), height = g.platformTwips(g.CellHeight());
    if (g.BorderStyle() == 1) cmdLookup_->Move(left + width - w - 30, top, w, height - 30);
    else cmdLookup_->Move(left + width - w - 20, top + 20, w, height - 30);
    cmdLookup_->raise();
    cmdLookup_->SetVisible(true);
}

void OVIGrid::cmdLookup_Click() { StartEdit(keys::Space); }

// --- the inner grid's keys and mouse ------------------------------------------------------------

void OVIGrid::flxGrid_KeyPress(int16_t KeyAscii) {
    if (flex_->Row() < 0 || flex_->Col() < 0 || KeyAscii == keys::Tab) return;
    if (KeyAscii == kCtrlC || KeyAscii == kCtrlV) return;  // the clipboard's keys (KeyDown)
    const bool wentAhead = StartEdit(KeyAscii);
    // Typing into a lookup cell writes the first value that begins with the key, when the edit
    // went ahead (the host did not cancel it and the cell is editable).
    const int32_t row = flex_->Row(), col = flex_->Col();
    if (!wentAhead || !isLookupCell(row, col)) return;
    FillLookupList(row, col);
    const int i = firstItemStartingWith(*list1_, KeyAscii);
    if (i < 0) return;
    if (autoNewRow_ && flex_->Row() == flex_->Rows() - 1 && RowEmpty(flex_->Row()).toBoolean()) btnGrid_Click(0);
    const int32_t r = flex_->Row(), c = flex_->Col();
    flex_->SetTextMatrix(r, c, list1_->item(i)->text().toStdString());
    // The key goes with its value, so that the key column never names another item. The host
    // hears of the value from the list editor's AfterEdit.
    if (miKeyCol >= 0 && miKeyCol < flex_->Cols())
        flex_->SetTextMatrix(r, miKeyCol, std::to_string(list1_->item(i)->data(Qt::UserRole).toInt()));
}

void OVIGrid::flxGrid_KeyDown(int16_t KeyCode, int16_t Shift) {
    const bool ctrlOnly = (Shift & 7) == 2;
    if (ctrlOnly && KeyCode == 'C') {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(SelectedText()));
    } else if (ctrlOnly && KeyCode == 'V') {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        if (data && data->hasText() && flex_->Col() >= 0 && ColAllowEdit(flex_->Col()))
            PasteText(data->text().toStdString());
    } else if (KeyCode == keys::Delete) {
        if (flex_->Rows() == 0 || flex_->Cols() == 0 || !ColAllowEdit(flex_->Col())) return;
        flex_->SetText("");
        int32_t r = flex_->Row(), c = flex_->Col();
        std::string value;
        raise(ev::AfterEdit, r, c, value);
    } else if (KeyCode == keys::F2) {
        int16_t ascii = keys::Space;
        raise(ev::KeyPress, ascii);
        flxGrid_KeyPress(ascii);
    }
}

void OVIGrid::PasteText(const std::string& text) {
    std::string body;
    body.reserve(text.size());
    for (char c : text)
        if (c != '\r') body += c;
    if (!body.empty() && body.back() == '\n') body.pop_back();
    if (body.empty() || flex_->Row() < 0 || flex_->Col() < 0) return;
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = body.find('\n', start);
        lines.push_back(body.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    flex_->SetRedraw(false);
    const int32_t row = flex_->Row(), col = flex_->Col();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int32_t target = row + static_cast<int32_t>(i);
        if (target > flex_->Rows() - 1) break;
        flex_->SetTextMatrix(target, col, lines[i]);
    }
    flex_->SetRedraw(true);
    CallEventUpdated();
}

std::string OVIGrid::SelectedText() const {
    const int32_t r1 = std::min(flex_->Row(), flex_->RowSel()), r2 = std::max(flex_->Row(), flex_->RowSel());
    const int32_t c1 = std::min(flex_->Col(), flex_->ColSel()), c2 = std::max(flex_->Col(), flex_->ColSel());
    std::string out;
    if (r1 < 0 || c1 < 0) return out;
    for (int32_t r = r1; r <= r2 && r < flex_->Rows(); ++r) {
        if (r > r1) out += "\r\n";
        for (int32_t c = c1; c <= c2 && c < flex_->Cols(); ++c) {
            if (c > c1) out += '\t';
            out += flex_->TextMatrix(r, c);
        }
    }
    return out;
}

void OVIGrid::flxGrid_DblClick() {
    if (flex_->Row() >= 0 && flex_->Col() >= 0 && !ColHasCheck(flex_->Col())) StartEdit(keys::Space);
}

void OVIGrid::flxGrid_MouseUp(int16_t Button, float x, float y) {
    if ((Button & 1) && ColHasCheck(flex_->Col()) &&
        IsMouseOverCheck(Variant(flex_->Row()), Variant(flex_->Col()), x, y))
        StartEdit(keys::Space);
}

// --- the text editor ----------------------------------------------------------------------------

bool OVIGrid::Text1_KeyDown(int key) {
    switch (key) {
    case Qt::Key_Escape:
        text1_->hide();  // hidden first: nothing is written
        giveGridFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        giveGridFocus();  // the editor's loss of focus writes the text back
        const int32_t row = flex_->Row();
        if (row < flex_->Rows() - 1 && flex_->RowHeight(row + 1) > 0) flex_->SetRow(row + 1);
        return true;
    }
    case Qt::Key_Up: {
        giveGridFocus();
        const int32_t row = flex_->Row();
        if (row > flex_->FixedRows()) flex_->SetRow(row - 1);
        return true;
    }
    case Qt::Key_Down: {
        giveGridFocus();
        const int32_t row = flex_->Row();
        if (row < flex_->Rows() - 1) flex_->SetRow(row + 1);
        return true;
    }
    default: return false;
    }
}

bool OVIGrid::Text1_KeyPress(QKeyEvent& e) {
    int16_t ascii = forms::keyAsciiOf(e);
    if (ascii == 0) return false;
    if (ascii == keys::Return) ascii = 0;
    const int16_t typed = ascii;
    raise(ev::KeyPress, ascii);
    if (ascii == typed || text1_->isHidden()) return false;
    // The host changed the key: the text box gets the host's character, or none for 0.
    if (ascii >= keys::Space) text1_->insert(QString(QChar(static_cast<char16_t>(ascii))));
    return true;
}

void OVIGrid::Text1_LostFocus() {
    EndEdit(false);
    text1_->hide();
}

// --- the list editor ----------------------------------------------------------------------------

bool OVIGrid::List1_KeyDown(int key) {
    mbListKey = true;
    if (key == Qt::Key_Escape) {
        list1_->hide();
        giveGridFocus();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        closeList();
        return true;
    }
    return false;
}

void OVIGrid::closeList() {
    EndEdit(false);
    list1_->hide();
    giveGridFocus();
}

void OVIGrid::List1_Click() {
    if (mbListKey) {
        mbListKey = false;
        return;
    }
    closeList();
}

void OVIGrid::List1_LostFocus() {
    EndEdit(false);
    list1_->hide();
}

}  // namespace OVIGrid
