/*
 * Builds a small modal dialog with a group of radio buttons, records the project and strategy type
 * of the option the user picks, and remembers whether the dialog was cancelled. One option table
 * drives creation, placement, key letters and type values, so these stay in step. Key presses pass
 * through eventFilter to Form_KeyPress before a control gets them, and a newly chosen radio button
 * leads to optStrategy_Click. The closing handlers set bCanceled_ before the dialog ends, so a
 * caller can read it once the modal run is over.
 */
#include "app/frame/frm_NewProject.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "platform/forms/Twips.h"

namespace kestravo3 {
namespace forms = platform::forms;

namespace {

// The options from top to bottom: index, caption, project type, strategy type.
struct StrategyOption {
    int index;
    const char* caption;
    int32_t projectType;
    int32_t strategyType;
    int32_t key;  // the upper-case letter that chooses it
};
// The index picks the slot in optStrategy_, which has five, so it must stay below 5; slots 2 and 3
// stay null. Each key repeats the letter after the & in its caption: Alt with the letter is left
// to Qt, the bare letter goes to Form_KeyPress.
constexpr StrategyOption kOptions[] = {
    {4, "Early-Age &JPCP", 3, 3, 'J'},
    {0, "&Long-Term JPCP", 3, 5, 'L'},
    {1, "Early-Life &CRCP", 1, 1, 'C'},
};

}  // namespace

frm_NewProject::frm_NewProject(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frm_NewProject"));
    setWindowTitle(QStringLiteral("New Project"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    Frame1_ = new QGroupBox(QStringLiteral("Select New Project Type"), this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    for (const StrategyOption& o : kOptions) {
        auto* option = new QRadioButton(QString::fromUtf8(o.caption), Frame1_);
        option->setObjectName(QStringLiteral("optStrategy%1").arg(o.index));
        optStrategy_[static_cast<std::size_t>(o.index)] = option;
    }
    cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    layoutControls();
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Key preview: the form sees every key of its controls first.
    installEventFilter(this);
    // The children are collected once, so a control created after this loop would not have its
    // keys previewed.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    Form_Load();
}

void frm_NewProject::layoutControls() {
    // The design places in twips, widened and heightened as much as a larger font needs.
    const QFontMetrics metrics(font());
    int widest = metrics.horizontalAdvance(Frame1_->title());
    for (const StrategyOption& o : kOptions) widest = std::max(widest, optStrategy(o.index)->sizeHint().width());
    // The factor compares the widest caption plus 12 pixels with the frame's design width. At 15
    // twips per pixel, 2460 twips are 164 pixels, so a widest caption of 193 gives 205 / 164 =
    // 1.25: the frame grows to 3075 twips and the buttons move from 2700 to 3375.
    const double sx = std::max(1.0, (widest + 12) / static_cast<double>(forms::twipsToPixels(2460)));
    const double sy = std::max(1.0, metrics.height() / 15.0);
    auto place = [&](QWidget& w, int left, int top, int width, int height, bool widen) {
        const double x = widen ? sx : 1.0;
        w.setGeometry(forms::twipsToPixels(static_cast<int>(left * (left > 2460 ? sx : 1.0))),
                      forms::twipsToPixels(static_cast<int>(top * sy)),
                      forms::twipsToPixels(static_cast<int>(width * x)),
                      forms::twipsToPixels(static_cast<int>(height * sy)));
    };
    place(*Frame1_, 120, 60, 2460, 1500, true);
    int top = 300;
    for (const StrategyOption& o : kOptions) {
        place(*optStrategy(o.index), 180, top, 2160, 330, true);
        top += 360;
    }
    place(*cmdOK_, 2700, 120, 1140, 375, false);
    place(*cmdCancel_, 2700, 600, 1140, 375, false);
    const int width = forms::twipsToPixels(static_cast<int>(4032 + (sx - 1.0) * 2460));
    const int height = forms::twipsToPixels(static_cast<int>(2100 * sy));
    forms::resizeTwips(*this, forms::pixelsToTwips(width), forms::pixelsToTwips(height));
    setFixedSize(size());
}

void frm_NewProject::Form_Load() {
    iProjectType_ = 3;
    optStrategy(4)->setChecked(true);
    for (const StrategyOption& o : kOptions) {
        const int index = o.index;
        // toggled also reports the setChecked made by Form_KeyPress, which clicked would not. It
        // fires for the button going off as well, hence the test of on.
        connect(optStrategy(index), &QRadioButton::toggled, this, [this, index](bool on) {
            if (on) optStrategy_Click(index);
        });
    }
}

QRadioButton* frm_NewProject::optStrategy(int index) const {
    if (index < 0 || index >= static_cast<int>(optStrategy_.size())) return nullptr;
    return optStrategy_[static_cast<std::size_t>(index)];
}

// An index that is not in the table leaves both types as they were; index 0 sets 3 and 5.
void frm_NewProject::optStrategy_Click(int index) {
    for (const StrategyOption& o : kOptions) {
        if (o.index != index) continue;
        iProjectType_ = o.projectType;
        iStrategyType_ = o.strategyType;
    }
}

bool frm_NewProject::Form_KeyPress(int32_t keyAscii) {
    const int32_t key = keyAscii >= 'a' && keyAscii <= 'z' ? keyAscii - 'a' + 'A' : keyAscii;
    if (key == 27) {
        bCanceled_ = true;
        hide();
        done(QDialog::Rejected);
        return true;
    }
    for (const StrategyOption& o : kOptions) {
        if (o.key != key) continue;
        QRadioButton* option = optStrategy(o.index);
        option->setChecked(true);  // runs its Click when it was not chosen yet
        option->setFocus();
    }
    return false;  // the key goes on to the focused control
}

void frm_NewProject::cmdOK_Click() {
    bCanceled_ = false;
    hide();
    done(QDialog::Accepted);
}

void frm_NewProject::cmdCancel_Click() {
    bCanceled_ = true;
    hide();
    done(QDialog::Rejected);
}

bool frm_NewProject::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        int32_t ascii = 0;
        if (key->key() == Qt::Key_Escape) ascii = 27;
        else if (key->text().size() == 1 && key->text().at(0).unicode() < 128 &&
                 !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            ascii = key->text().at(0).unicode();
        // A taken key stops here, or QDialog's own Escape handling would see it too. Zero means no
        // usable character, as for an arrow key or Ctrl with a letter, and skips the preview.
        if (ascii && Form_KeyPress(ascii)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frm_NewProject::closeEvent(QCloseEvent* event) {
    // The close box reports the dialog cancelled, as Cancel does.
    bCanceled_ = true;
    QDialog::closeEvent(event);
}

}  // namespace kestravo3
