/*
 * Builds a window of four buttons and four panels that share one index, the eSection value, and
 * keeps the panels filled and fitted. The constructor only creates the controls; ensureLoaded runs
 * Form_Load, and setting an event collection calls it first. A button click runs through
 * Option1_Click, ShowSection, Form_Resize and, if the size changed, Picture1_Resize. Rows of the
 * event and file lists carry just the number of their item's key; selecting a row rebuilds the key
 * and reads the item from its collection again.
 */
#include "tools/appmanager/frm_Main.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "platform/automation/Variant.h"
#include "platform/forms/ControlObject.h"
#include "platform/forms/StdFont.h"
#include "platform/forms/Twips.h"
#include "platform/system/YieldHook.h"
#include "shared/utility/MessageBoxHook.h"
#include "tools/appmanager/AppState.h"
#include "tools/appmanager/FileChecker.h"
#include "tools/appmanager/colFiles.h"

namespace appdesk {

using platform::automation::Variant;
using platform::forms::TwipRect;

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr int kPanelLeft = 1800;
constexpr int kMargin = 60;
constexpr int kDetailCaptionsWidth = 1392, kDetailGap = 48;  // the File Checker's details, designed
constexpr int kEventDateLeft = 3240, kEventDateWidth = 2475, kDetailMargin = 60;  // the Event Log's, designed
constexpr int kYes = 6;
constexpr int kYesNo = 4;

// The eleven captions of the File Checker's details.
constexpr const char* kFileDetailCaptions[] = {
    "File:", "Path:",       "Correct Location:", "Installed Location:", "Version:",     "Version Found:",
    "Date:", "Date Found:", "Read-only:",        "Read-only Found:",    "Registration:"};

// The designed places (twips at the 8-point dialog font) grow with the window's font.
int scaled(const QWidget& w, int twips) { return platform::forms::dialogTwips(w, twips); }

// Measures with the widget's own font, which it inherits from the window, so the window's font
// must be set before the first call.
void place(QWidget* w, int left, int top, int width, int height) {
    platform::forms::setGeometryTwips(
        *w, TwipRect{scaled(*w, left), scaled(*w, top), scaled(*w, width), scaled(*w, height)});
}

QString shown(const std::string& text) {
    // Lines end in CR LF in the system's texts; the controls show them as line breaks.
    QString q = QString::fromStdString(text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return q;
}

// Puts a break between lines but none at the ends. Empty entries keep their line, so a column of
// values stays level with its captions.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? kCrLf : "") + lines[i];
    return text;
}

// The number after the prefix of a key ("EVT12" gives 12).
int numberAfter(const std::string& key, std::size_t prefix) {
    return key.size() > prefix ? static_cast<int>(platform::automation::Val(key.substr(prefix))) : 0;
}

std::string boolText(bool value) { return value ? "True" : "False"; }

}  // namespace

namespace mod_Main {

// Keeps the position. A side of zero or less counts as not given, so a window made too small
// leaves a control at its last size there. With both sides given, one that differs enough sets
// both. A width of 5800 stays when 5815 is wanted and changes for 5830.
void ResizeControl(QWidget& control, float w, float h) {
    const TwipRect r = platform::forms::geometryTwips(control);
    auto differs = [](int now, float wanted) { return std::fabs(static_cast<float>(now) - wanted) > 20.0f; };
    const int width = static_cast<int>(std::lround(w));
    const int height = static_cast<int>(std::lround(h));
    if (w > 0 && h > 0) {
        if (differs(r.width, w) || differs(r.height, h))
            platform::forms::setGeometryTwips(control, {r.left, r.top, width, height});
    } else if (w > 0) {
        if (differs(r.width, w)) platform::forms::setGeometryTwips(control, {r.left, r.top, width, r.height});
    } else if (h > 0) {
        if (differs(r.height, h)) platform::forms::setGeometryTwips(control, {r.left, r.top, r.width, height});
    }
}

}  // namespace mod_Main

// Creates the controls only; the file captions, the first fitting and the caller watch wait for
// Form_Load. The state must not be null, since the handlers read through it unchecked.
frm_Main::frm_Main(std::shared_ptr<ManagerState> state)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      state_(std::move(state)) {
    setWindowTitle(QStringLiteral("Orvell Application Manager"));
    // The designed layout is measured for the forms toolkit's 8-point dialog font; a desktop
    // with larger fonts keeps its size and the captions and columns fit themselves to it.
    setFont(platform::forms::dialogFont());
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(platform::forms::twipsToPixels(scaled(*this, 8808)), platform::forms::twipsToPixels(scaled(*this, 6624)));

    optionGroup_ = new QButtonGroup(this);
    optionGroup_->setExclusive(true);
    const char* captions[] = {"&Support", "&Options", "&Event Log", "&File Checker"};
    const int tops[] = {1332, 936, 528, 120};
    // The loop index is also the button's id in the group and the index of its panel. The tops run
    // the other way, so File Checker (3) stands highest, at 120. A panel is designed 8808 - 1800 -
    // 60 = 6948 wide and 6624 - 60 = 6564 high.
    for (int i = 0; i < 4; ++i) {
        option1_[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        option1_[i]->setCheckable(true);
        place(option1_[i], 120, tops[i], 1200, 400);
        optionGroup_->addButton(option1_[i], i);
        picture1_[i] = new QWidget(this);
        place(picture1_[i], kPanelLeft, 0, 8808 - kPanelLeft - kMargin, 6624 - kMargin);
        picture1_[i]->hide();
    }
    // This leaves the user only sections 2 and 3; ShowSection can still show the other two panels
    // when code asks for them.
    for (int i : {0, 1}) {
        option1_[i]->hide();
        option1_[i]->setEnabled(false);
    }
    connect(optionGroup_, &QButtonGroup::idClicked, this, [this](int id) { Option1_Click(id); });

    // Support and Options: shown as designed; nothing acts on them.
    auto* support = new QLabel(QStringLiteral("Instructions on what to do if there is a problem."), picture1_[0]);
    support->setAutoFillBackground(true);
    support->setStyleSheet(QStringLiteral("background: white"));
    support->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    place(support, 0, 120, 5800, 3000);
    auto* list1 = new QListWidget(picture1_[1]);
    list1->addItem(QStringLiteral("Show Splash Screen"));
    place(list1, 0, 360, 2400, 2000);
    auto* fileCaption = new QLabel(QStringLiteral("File"), picture1_[1]);
    place(fileCaption, 0, 120, 2400, 240);
    auto* valueCaption = new QLabel(QStringLiteral("Value:"), picture1_[1]);
    place(valueCaption, 2640, 120, 1200, 240);
    auto* text1 = new QLabel(QStringLiteral("True"), picture1_[1]);
    text1->setFrameShape(QFrame::StyledPanel);
    place(text1, 2640, 360, 2000, 300);

    // Event Log.
    QWidget* log = picture1_[SEventLog];
    cmdEvent_ = new QPushButton(QStringLiteral("&Clear Log"), log);
    place(cmdEvent_, 0, 120, 1200, 400);
    connect(cmdEvent_, &QPushButton::clicked, this, [this] { cmdEvent_Click(0); });
    lboxEvent_ = new QListWidget(log);
    lboxEvent_->setUniformItemSizes(true);
    place(lboxEvent_, 0, 600, 5800, 2250);
    connect(lboxEvent_, &QListWidget::currentRowChanged, this, [this](int row) {
        // A list without a current item reports row -1, which has no event to show.
        if (row >= 0) lboxEvent_Click();
    });
    fraEL_ = new QGroupBox(QStringLiteral("Details"), log);
    place(fraEL_, 0, 3000, 5775, 2532);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                            QStyle::SP_MessageBoxCritical};
    for (int i = 0; i < 3; ++i) {
        imgEL_[i] = new QLabel(fraEL_);
        place(imgEL_[i], 180, 300, 192, 192);
        // The icon fills its place, which grows with the font.
        imgEL_[i]->setPixmap(style()->standardIcon(icons[i]).pixmap(imgEL_[i]->size()));
        imgEL_[i]->hide();
    }
    struct LabelPlace {
        int index, left, top, width, height;
        const char* text;
    };
    // Indexes 0 and 2 get no label and stay null in lblEL_. Only the source (4) may wrap, and its
    // place is twice as high as the others.
    for (const LabelPlace& l :
         {LabelPlace{1, 540, 300, 2500, 240, ""}, LabelPlace{3, kEventDateLeft, 300, kEventDateWidth, 240, "Date:"},
          LabelPlace{4, 180, 600, 5400, 480, "Source:"}, LabelPlace{5, 180, 1320, 5400, 240, "Number:"},
          LabelPlace{6, 180, 1620, 5400, 240, "DLL Error Number:"}}) {
        lblEL_[l.index] = new QLabel(QString::fromLatin1(l.text), fraEL_);
        lblEL_[l.index]->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        lblEL_[l.index]->setWordWrap(l.index == 4);
        place(lblEL_[l.index], l.left, l.top, l.width, l.height);
    }
    txtEVDescription_ = new QPlainTextEdit(QStringLiteral("Description:"), fraEL_);
    txtEVDescription_->setReadOnly(true);
    txtEVDescription_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtEVDescription_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtEVDescription_->setBackgroundRole(QPalette::Button);
    QPalette palette = txtEVDescription_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    txtEVDescription_->setPalette(palette);
    place(txtEVDescription_, 180, 1860, 5472, 612);

    // File Checker.
    QWidget* fc = picture1_[SFileChecker];
    cmdFC_[0] = new QPushButton(QStringLiteral("&Check Files"), fc);
    place(cmdFC_[0], 0, 120, 1200, 400);
    cmdFC_[1] = new QPushButton(QStringLiteral("&Register Files"), fc);
    place(cmdFC_[1], 1440, 120, 1200, 400);
    cmdFC_[1]->hide();
    cmdFC_[1]->setEnabled(false);
    for (int i = 0; i < 2; ++i) connect(cmdFC_[i], &QPushButton::clicked, this, [this, i] { cmdFC_Click(i); });
    lboxFCFile_ = new QListWidget(fc);
    place(lboxFCFile_, 0, 600, 5712, 2352);
    connect(lboxFCFile_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) lboxFCFile_Click();
    });
    for (int i = 0; i < 3; ++i) {
        lblFC_[i] = new QLabel(fc);
        lblFC_[i]->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    }
    lblFC_[1]->setText(QStringLiteral("Details"));
    QFont bold = lblFC_[1]->font();
    bold.setBold(true);
    bold.setUnderline(true);
    lblFC_[1]->setFont(bold);
    place(lblFC_[1], 0, 3060, 1200, 240);
    place(lblFC_[0], 0, 3360, kDetailCaptionsWidth, 2172);
    // 1440 is the captions' width plus the gap, 1392 + 48; Picture1_Resize works it out anew once
    // the captions have their text.
    place(lblFC_[2], 1440, 3360, 4272, 2232);
}

namespace {
// Counts for the whole process, without a lock: windows are loaded and unloaded on the one thread
// that Qt allows for widgets.
int loadedWindows = 0;
}

int frm_Main::loadedCount() noexcept { return loadedWindows; }

frm_Main::~frm_Main() { unload(); }

// May run twice, as when the destructor follows an explicit call: loaded_ keeps the count from
// dropping a second time. The signal's handler captures a bare this, so it is disconnected before
// anything else goes.
void frm_Main::unload() {
    eventAdded_.disconnect();  // Form_Terminate: no more EventAdded
    mcolEvents_.reset();
    hide();
    if (loaded_) --loadedWindows;
    loaded_ = false;
}

void frm_Main::ensureLoaded() {
    if (loaded_) return;
    // Set before Form_Load, which yields to waiting events: a call that comes in from there
    // returns at once instead of loading and counting again.
    loaded_ = true;
    ++loadedWindows;
    Form_Load();
}

void frm_Main::Form_Load() {
    for (QWidget* panel : picture1_) platform::forms::moveTwips(*panel, scaled(*this, kPanelLeft), 0);
    // The text comes before the resizing, because Picture1_Resize measures it to find the column's
    // width.
    lblFC_[0]->setText(
        shown(joined(std::vector<std::string>(std::begin(kFileDetailCaptions), std::end(kFileDetailCaptions)))));
    Picture1_Resize(SEventLog);  // the panels' first size reaches their controls (and the captions' width)
    Picture1_Resize(SFileChecker);
    platform::system::yieldEvents();
    watchOn_ = state_->manager && !state_->manager->sProject().empty();
}

// Shows one panel and hides the rest; a section outside 0 to 3 changes nothing. With bSetOption
// false the button and currentSection_ are left alone, and Option1_Click, which calls it that way,
// sets currentSection_ itself.
void frm_Main::ShowSection(int16_t iSection, bool bSetOption) {
    if (busy_) return;
    busy_ = true;
    if (bSetOption && iSection >= 0 && iSection < 4) {
        // setChecked does not raise idClicked, so the click handler is called by hand. Its own
        // call to ShowSection returns at busy_, and it goes on to set currentSection_ and fit the
        // panel; the panel is made visible below.
        option1_[iSection]->setChecked(true);
        Option1_Click(iSection);
    }
    if (iSection >= 0 && iSection < 4) {
        for (int i = 0; i < 4; ++i) picture1_[i]->setVisible(i == iSection);
        if (iSection == SEventLog) {
            const bool entries = lboxEvent_->count() > 0;
            fraEL_->setVisible(entries);
            cmdEvent_->setEnabled(entries);
        }
    }
    busy_ = false;
}

void frm_Main::Option1_Click(int index) {
    ShowSection(static_cast<int16_t>(index), false);
    // Form_Resize fits the panel of currentSection_, so this has to be set first.
    currentSection_ = static_cast<int16_t>(index);
    Form_Resize();
}

void frm_Main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Fits only the current panel to the window; another one catches up when it is chosen. The panel's
// controls follow only if its size really changed, as ResizeControl passes over small differences.
void frm_Main::Form_Resize() {
    QWidget* panel = picture1_[static_cast<std::size_t>(currentSection_)];
    const TwipRect before = platform::forms::geometryTwips(*panel);
    const TwipRect inner{0, 0, platform::forms::pixelsToTwips(width()), platform::forms::pixelsToTwips(height())};
    mod_Main::ResizeControl(*panel, static_cast<float>(inner.width - before.left - kMargin),
                            static_cast<float>(inner.height - before.top - kMargin));
    const TwipRect after = platform::forms::geometryTwips(*panel);
    if (after.width != before.width || after.height != before.height) Picture1_Resize(currentSection_);
}

// Fits from the outside in, as the inner sizes are measured from the outer ones. With a panel of
// 6948 by 6564, the details frame at top 3000 becomes 6888 by 3504, and the description at 180,
// 1860 inside it 6648 by 1584, pixel rounding aside. The two lists change in width only.
void frm_Main::Picture1_Resize(int index) {
    const TwipRect panel = platform::forms::geometryTwips(*picture1_[static_cast<std::size_t>(index)]);
    auto left = [](QWidget* w) { return platform::forms::geometryTwips(*w).left; };
    auto top = [](QWidget* w) { return platform::forms::geometryTwips(*w).top; };
    if (index == SEventLog) {
        mod_Main::ResizeControl(*lboxEvent_, static_cast<float>(panel.width - left(fraEL_) - kMargin), -1);
        mod_Main::ResizeControl(*fraEL_, static_cast<float>(panel.width - left(fraEL_) - kMargin),
                                static_cast<float>(panel.height - top(fraEL_) - kMargin));
        const TwipRect frame = platform::forms::geometryTwips(*fraEL_);
        mod_Main::ResizeControl(*txtEVDescription_, static_cast<float>(frame.width - left(txtEVDescription_) - kMargin),
                                static_cast<float>(frame.height - top(txtEVDescription_) - kMargin));
        placeEventTexts();
    } else if (index == SFileChecker) {
        mod_Main::ResizeControl(*lboxFCFile_, static_cast<float>(panel.width - left(lboxFCFile_) - kMargin), -1);
        // The captions take the width their longest line needs at the window's font, and the
        // values start the designed gap to their right.
        const TwipRect captions = platform::forms::geometryTwips(*lblFC_[0]);
        const int captionsWidth =
            std::max(kDetailCaptionsWidth, platform::forms::pixelsToTwips(lblFC_[0]->sizeHint().width()));
        platform::forms::setGeometryTwips(*lblFC_[0], {captions.left, captions.top, captionsWidth, captions.height});
        const TwipRect values = platform::forms::geometryTwips(*lblFC_[2]);
        // The values move before the loop below, which takes their width from their new left edge.
        platform::forms::setGeometryTwips(
            *lblFC_[2], {captions.left + captionsWidth + kDetailGap, values.top, values.width, values.height});
        for (QLabel* label : {lblFC_[0], lblFC_[2]})
            mod_Main::ResizeControl(*label, static_cast<float>(label == lblFC_[0] ? captionsWidth
                                                                                   : panel.width - left(label) - kMargin),
                                    static_cast<float>(panel.height - top(label) - kMargin));
    }
}

// Swaps the collection shown. The old one's signal is cut first, so that its events no longer
// reach the list; a null collection leaves the list empty.
void frm_Main::colEvents(std::shared_ptr<ovevent::colEvents> col) {
    ensureLoaded();
    eventAdded_.disconnect();
    mcolEvents_ = std::move(col);
    if (mcolEvents_) eventAdded_ = mcolEvents_->EventAdded.connect([this](const std::string& key) { EventAdded(key); });
    FillEventList();
}

// Gives the text up to the first line break, or all of it without one. A lone LF counts as a break
// only in a text that has no CR LF: "a\nb" gives "a", but "a\nb\r\nc" gives "a\nb". A CR left just
// before the break is dropped as well.
std::string frm_Main::FirstLine(const std::string& input) {
    std::string text = input;
    if (text.find(kCrLf) == std::string::npos) {
        const std::size_t lf = text.find('\n');
        if (lf != std::string::npos) text.replace(lf, 1, kCrLf);
    }
    const std::size_t crlf = text.find(kCrLf);
    if (crlf == std::string::npos) return text;
    std::string line = text.substr(0, crlf);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void frm_Main::FillEventList() {
    lboxEvent_->clear();
    if (mcolEvents_) {
        for (int32_t i = mcolEvents_->Count(); i >= 1; --i) {
            const auto event = mcolEvents_->Item(i);
            if (!event) continue;
            auto* item = new QListWidgetItem(shown(FirstLine(event->sDescription())));
            // The row keeps the key's number, as rows shift when events are inserted above: EVT12
            // is stored as 12, and lboxEvent_Click makes EVT12 of it again.
            item->setData(Qt::UserRole, numberAfter(event->sKey(), 3));
            lboxEvent_->addItem(item);
        }
    }
    if (lboxEvent_->count() == 0) {
        cmdEvent_->setEnabled(false);
    } else {
        // Selecting the row raises currentRowChanged, which fills the details.
        lboxEvent_->setCurrentRow(0);
        cmdEvent_->setEnabled(true);
    }
}

// Puts the new event in row 0 and selects it, so its details replace those being read. With an
// empty list the frame and the Clear button may be off, so they are switched on first.
void frm_Main::EventAdded(const std::string& sKey) {
    if (lboxEvent_->count() == 0) {
        fraEL_->show();
        cmdEvent_->setEnabled(true);
    }
    const auto event = mcolEvents_ ? mcolEvents_->Item(Variant(sKey)) : nullptr;
    if (!event) return;
    auto* item = new QListWidgetItem(shown(FirstLine(event->sDescription())));
    // The number must be in place before setCurrentRow, whose signal has lboxEvent_Click read it.
    item->setData(Qt::UserRole, numberAfter(sKey, 3));
    lboxEvent_->insertItem(0, item);
    lboxEvent_->setCurrentRow(0);
}

void frm_Main::lboxEvent_Click() {
    QListWidgetItem* item = lboxEvent_->currentItem();
    if (!item || !mcolEvents_) return;
    const auto event = mcolEvents_->Item(Variant("EVT" + std::to_string(item->data(Qt::UserRole).toInt())));
    if (!event) return;  // cleared elsewhere: the details stay
    const struct {
        int32_t type;
        int icon;
        const char* text;
    } kinds[] = {{16, 2, "Error"}, {48, 1, "Warning"}, {64, 0, "Information"}};
    // The type picks icon and caption: 48 matches the second entry, so imgEL_[1] alone is shown,
    // beside "Warning".
    for (const auto& k : kinds) {
        if (event->iType() != k.type) continue;
        for (int i = 0; i < 3; ++i) imgEL_[i]->setVisible(i == k.icon);
        lblEL_[1]->setText(QString::fromLatin1(k.text));
    }
    std::string description = event->sDescription();
    // Brings a text with bare LFs to the same CR LF form as the heading put before it; one that
    // already has a CR LF is left as it is.
    if (description.find(kCrLf) == std::string::npos) {
        std::string converted;
        for (char c : description) converted += c == '\n' ? std::string(kCrLf) : std::string(1, c);
        description = converted;
    }
    txtEVDescription_->setPlainText(shown(std::string("Description: ") + kCrLf + description));
    lblEL_[3]->setText(shown("Date: " + platform::automation::DateText(event->dDate())));
    lblEL_[4]->setText(shown("Source: " + event->sSource()));
    lblEL_[5]->setText(shown("Number: " + std::to_string(event->iNumber())));
    lblEL_[6]->setText(shown("DLL Error Number: " + std::to_string(event->iLastDLLError())));
    // The date's width depends on the text just set.
    placeEventTexts();
}

void frm_Main::placeEventTexts() {
    // The date keeps to the frame's right edge and takes the width its text needs (never less
    // than designed, never over the type beside it); the lines below reach the frame's right.
    const TwipRect frame = platform::forms::geometryTwips(*fraEL_);
    const int right = frame.width - kDetailMargin;
    const TwipRect date = platform::forms::geometryTwips(*lblEL_[3]);
    const TwipRect type = platform::forms::geometryTwips(*lblEL_[1]);
    // With the designed frame, 5775 wide, right is 5715 and a date of 2475 starts at 3240. A date
    // of 2600 starts at 3115; one of 2700 would start at 3015, but the type label ends at 3040 and
    // holds it at 3100. In a wider frame a date of designed width still starts at 3240.
    const int width = std::max(kEventDateWidth, platform::forms::pixelsToTwips(lblEL_[3]->sizeHint().width()));
    const int left = std::max(type.left + type.width + kDetailMargin, std::min(kEventDateLeft, right - width));
    platform::forms::setGeometryTwips(*lblEL_[3], {left, date.top, width, date.height});
    for (int i : {4, 5, 6}) {
        const TwipRect r = platform::forms::geometryTwips(*lblEL_[i]);
        platform::forms::setGeometryTwips(*lblEL_[i], {r.left, r.top, std::max(0, right - r.left), r.height});
    }
}

// Leaves the bare captions and hides the frame; EventAdded shows it again when it adds to an empty
// list.
void frm_Main::blankEventDetails() {
    for (QLabel* icon : imgEL_) icon->hide();
    lblEL_[1]->clear();
    txtEVDescription_->setPlainText(QStringLiteral("Description: "));
    lblEL_[3]->setText(QStringLiteral("Date: "));
    lblEL_[4]->setText(QStringLiteral("Source: "));
    lblEL_[5]->setText(QStringLiteral("Number: "));
    lblEL_[6]->setText(QStringLiteral("DLL Error Number: "));
    fraEL_->hide();
}

void frm_Main::cmdEvent_Click(int index) {
    if (index != 0) return;
    const auto log = state_->eventLog;
    const int32_t count = mcolEvents_ ? mcolEvents_->Count() : 0;
    if (ovutillib::showMessageBox("Clear all " + std::to_string(count) + " errors?", kYesNo, "Application Manager") !=
        kYes)
        return;
    if (!log) return;
    // The callback may outlive the window; the QPointer is null by then and nothing is touched.
    QPointer<frm_Main> self(this);
    log->ClearLogFile([self](bool) {
        if (!self) return;
        // Filling selects the first row, if there is one, and so writes details; blanking has to
        // come second. The result flag is not looked at: the list shows what the collection holds
        // either way.
        self->FillEventList();
        self->blankEventDetails();
    });
}

void frm_Main::cmdFC_Click(int index) {
    // "&Register Files" (1) stays inert: re-registering would run code named in a file.
    if (index != 0) return;
    CheckFiles();
    // Comes after the check, and gets an empty path when the state has no manager.
    mod_Main::UpdateFile(state_, state_->manager ? state_->manager->sAppDeskFile() : std::string());
}

// Tries whether the object made for the progId is a control that can sit on a window: it is put on
// this one and taken off at once. An object without a widget gives false.
bool frm_Main::placeControl(const std::string& progId) {
    const auto object = mod_Main::CreateObjectSafe(progId);
    QWidget* control = platform::forms::controlWidget(object);
    if (!control) return false;
    QWidget* parent = control->parentWidget();
    control->setParent(this);
    control->setObjectName(QStringLiteral("objTest"));
    // Qt deletes children with their parent, so the control goes back to its former one, or to
    // none. setParent also hides a widget, so the control does not show up in between.
    control->setParent(parent);  // removed again
    return true;
}

void frm_Main::CheckFiles() {
    lboxFCFile_->clear();
    lblFC_[2]->clear();
    // A local copy of the pointer, so the loop keeps to one list even if state_->files changes
    // while events are let in.
    const auto files = state_->files;
    if (!files) return;
    for (const auto& file : *files) {
        mod_Main::CheckFile(*state_, *file, [this](const std::string& progId) { return placeControl(progId); });
        auto* item = new QListWidgetItem(QString::fromStdString(file->sFileName() + " - " + file->sStatus()));
        item->setData(Qt::UserRole, numberAfter(file->sKey(), 4));
        lboxFCFile_->addItem(item);
        // Lets the window paint the new row and take clicks while the rest is checked.
        platform::system::yieldEvents();
    }
}

void frm_Main::lboxFCFile_Click() {
    QListWidgetItem* entry = lboxFCFile_->currentItem();
    const auto& files = state_->files;
    const auto& library = state_->fileLibrary;
    if (!entry || !files) return;
    try {
        const auto file = files->Item(Variant("FILE" + std::to_string(entry->data(Qt::UserRole).toInt())));
        // Folder and name are joined as they stand, so both folders must end in their separator.
        // Either place will do; without a library the file counts as not found.
        const bool found = library && (library->FileExists(file->sPath() + file->sFileName()) ||
                                       library->FileExists(file->sInstalledLocation() + file->sFileName()));
        const std::string dateText =
            found ? platform::automation::DateText(platform::automation::DatePart(file->dDateFound())) : "";
        const std::string readOnlyText = found ? boolText(file->bReadOnlyFound()) : "";
        // The eleven values stand in the order of kFileDetailCaptions, one per line, as the two
        // labels are matched only by line. The empty date and read-only texts of a file not found
        // still take their lines.
        lblFC_[2]->setText(shown(
            joined({file->sFileName(), file->sPath(), boolText(file->bCorrectLocation()), file->sInstalledLocation(),
                    file->sVersion(), file->sVersionFound(), platform::automation::DateText(file->dDate()), dateText,
                    boolText(file->bReadOnly()), readOnlyText, file->sRegistration()})));
    } catch (const std::exception&) {
        // A file no longer listed: the details stay.
    }
}

// Only sets flags and closes nothing itself: the next close goes through. gone_ is not set back,
// so it still holds if a later Form_Load turns watchOn_ on again.
void frm_Main::callerGone() {
    gone_ = true;
    watchOn_ = false;
}

void frm_Main::closeEvent(QCloseEvent* event) {
    // While the caller is watched, closing only hides the window: it stays loaded, keeps its
    // events, and closed_ is not run.
    if (watchOn_ && !gone_) {
        event->ignore();
        hide();
        return;
    }
    // Accepting the close does not unload here: loaded_ and the count stay until unload or the
    // destructor runs.
    watchOn_ = false;
    event->accept();
    if (closed_) closed_();
}

}  // namespace appdesk
