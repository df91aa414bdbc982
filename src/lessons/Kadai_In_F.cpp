/*
 * Shows a dialog where a lesson for later fishing trips is written and stored as one row of
 * FISH_KADAI. The place, fish and month arrive in the hand-over variables KadaiPlace, KadaiFish
 * and KadaiMonth. Each show first resets the window through InitKadaiForm, which reads the row
 * number, and then puts those values into the boxes. Storing is possible only when KadaiMode is 1
 * and the number could be read; the input button checks the memo, then KadaiInsert binds the
 * hand-over values and the memo text, commits on IBTr1 and closes the window.
 */
#include "lessons/Kadai_In_F.h"

#include "core/DM_1.h"
#include "core/columns.h"
#include "core/handover.h"
#include "core/messages.h"
#include "ui/platform.h"

using namespace tolvane::ui;

TKadai_InF* Kadai_InF = nullptr;

namespace {
const QColor kWindow(170, 211, 249);
const QColor kNavy(0, 0, 128);
}  // namespace

// IBSQL runs on DM1's IBDB1 and IBTr1, the same transaction that KadaiInsert commits or rolls
// back.
TKadai_InF::TKadai_InF(Form* owner) : Form(owner, "Kadai_InF"), IBSQL(DM1->IBDB1, DM1->IBTr1) {
    setCaption(QStringLiteral("次回への課題"));
    setFixedClientSize(640, 480);
    setPosition(Position::OwnerCenter);
    // The close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setColor(kWindow);
    setFontPx(15);

    Label1 = new Label(this, "Label1", QStringLiteral("次回以降の釣行時への課題"), 16, 8);
    Label1->setFontPx(19, true);
    Label1->setFontColor(kNavy);
    Label_No = new Label(this, "Label_No", QString(), 280, 11);

    Edit_Place = new Edit(this, "Edit_Place", 16, 32, 121, 23);
    Edit_Place->setReadOnly(true);
    Edit_Place->setImeMode(ImeMode::Hiragana);
    Edit_Fish = new Edit(this, "Edit_Fish", 144, 32, 121, 23);
    Edit_Fish->setReadOnly(true);
    Edit_Fish->setImeMode(ImeMode::Hiragana);
    Edit_Tuki = new Edit(this, "Edit_Tuki", 272, 32, 49, 23);

    Btn_In = new Button(this, "Btn_In", QStringLiteral("入　力"), 432, 24, 89, 33);
    Btn_In->setFontPx(16, true);
    Btn_Return = new Button(this, "Btn_Return", QStringLiteral("戻　る"), 528, 24, 89, 33);
    Btn_Return->setFontPx(16, true);

    Memo1 = new Memo(this, "Memo1", 16, 64, 601, 369);
    Memo1->setImeMode(ImeMode::Hiragana);

    OnShow = [this] { FormShow(); };
    Btn_In->OnClick = [this] { Btn_InClick(); };
    Btn_Return->OnClick = [this] { Btn_ReturnClick(); };
}

TKadai_InF::~TKadai_InF() = default;

void TKadai_InF::InitKadaiForm() {
    Edit_Place->clear();
    Edit_Fish->clear();
    Edit_Tuki->clear();
    Memo1->clear();
    try {
        // The number comes from the largest K00_CODENO already stored and is kept in newNo_.
        // KadaiInsert writes it, so it is read at show and not again when storing.
        newNo_ = tolvane::db::nextKey(IBSQL, "select max(K00_CODENO) from FISH_KADAI");
    } catch (const std::exception& e) {
        // No lessons table, no memo database, or a damaged one: nothing can
        // be stored, the hand-over values are still shown. Only a table the
        // engine does not know is reported as missing.
        newNo_ = 0;
        Btn_In->setEnabled(false);
        Label_No->setCaption(QString());
        platform().messageBox(this, KadaiTableMissing(e) ? KadaiTableMissingMessage : QString::fromUtf8(e.what()));
        Memo1->setFocus();
        return;
    }
    // Any mode but 1 leaves the button off and the number blank, so nothing can be stored.
    if (KadaiMode == 1) {
        Btn_In->setEnabled(true);
        Label_No->setCaption(QString::number(newNo_));
    } else {
        Btn_In->setEnabled(false);
        Label_No->setCaption(QString());
    }
    Memo1->setFocus();
}

void TKadai_InF::FormShow() {
    // InitKadaiForm clears the boxes, so the hand-over values must be set after it. This also
    // fills them when InitKadaiForm returned early on a database error.
    InitKadaiForm();
    Edit_Place->setText(KadaiPlace);
    Edit_Fish->setText(KadaiFish);
    // A KadaiMonth of "5" shows as " 5 月".
    Edit_Tuki->setText(QStringLiteral(" ") + KadaiMonth + QStringLiteral(" 月"));
    Memo1->setFocus();
}

void TKadai_InF::Btn_InClick() {
    // Only the memo is checked: place and fish come from the hand-over variables, and the month
    // box is not stored.
    if (Memo1->text().isEmpty()) {
        platform().messageBox(this, QStringLiteral("データが未入力です"));
        return;
    }
    KadaiInsert();
}

void TKadai_InF::KadaiInsert() {
    IBSQL.close();
    IBSQL.sqlClear();
    IBSQL.sqlAdd(
        "insert into FISH_KADAI ( K00_CODENO , K00_PAPANO , K01_FISH , K02_PLACE , K03_TUKI , "
        "K10_MEMO ) values ( :parK00_CODENO , :parK00_PAPANO , :parK01_FISH , :parK02_PLACE , "
        ":parK03_TUKI , :parK10_MEMO )");
    // A character Shift-JIS cannot hold is refused before anything is sent,
    // named with its box (the place and fish come typed from the catch
    // windows); the window stays open with the text.
    const QString unstorable = unstorableTextLine({{KadaiPlace, QStringLiteral("場所")},
                                                   {KadaiFish, QStringLiteral("魚種")},
                                                   {Memo1->text(), LessonTextBoxName}});
    if (!unstorable.isEmpty()) {
        DM1->IBTr1.rollbackRetaining();
        platform().messageBox(this, failureMessage(QStringLiteral("入力に失敗しました"), unstorable));
        return;
    }
    try {
        // The values come from the hand-over variables, never from the boxes.
        IBSQL.paramByName("parK00_CODENO").setInteger(newNo_);
        IBSQL.paramByName("parK00_PAPANO").setInteger(KadaiPapaNo);
        IBSQL.paramByName("parK01_FISH").setString(KadaiFish.toStdString());
        IBSQL.paramByName("parK02_PLACE").setString(KadaiPlace.toStdString());
        IBSQL.paramByName("parK03_TUKI").setString(KadaiMonth.toStdString());
        IBSQL.paramByName("parK10_MEMO").setTextBlob(Memo1->text().toStdString());
        IBSQL.execQuery();
        DM1->IBTr1.commitRetaining();
    } catch (const std::exception& e) {
        // The rollback has its own try, so a second failure cannot replace the original error in
        // the message box.
        try {
            DM1->IBTr1.rollbackRetaining();
        } catch (const std::exception&) {
        }
        platform().messageBox(this, QString::fromStdString(e.what()));
        return;
    }
    // Reached only after the commit, so a failed insert keeps the window open with its text.
    close();
}

void TKadai_InF::Btn_ReturnClick() { close(); }
