// The address list and the address window driven as a user would on fresh
// database files, alone and from the main window: filters, toggles, new
// entries and corrections read back column by column, failed writes, kinds
// typed instead of picked, and the reopening after the list closes.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <map>
#include <optional>

#include "address/Name_Show_F.h"
#include "address/Name_sel_F.h"
#include "app/Main_F.h"
#include "core/DM_1.h"
#include "core/handover.h"
#include "support/damage.h"
#include "support/test_databases.h"
#include "support/window_session.h"
#include "support/test_sql.h"
#include "ui/testing/driver.h"

using namespace tolvane;
using tolvane::ui::testing::Driver;

namespace {

using Session = test::WindowSession;

// The text columns storedEntries reads back, each into Entry::text under its column name.
const char* const kColumns[] = {"A02_SHOP", "A03_NAME",  "A04_TEL",   "A05_FAX", "A06_MOBILE",
                                "A07_ADDR1", "A08_ADDR2", "A10_WWW", "A11_MEMO"};

// A stored entry: the kind and every text column (std::nullopt for NULL).
struct Entry {
    int key = 0;
    int kind = 0;
    std::map<std::string, std::optional<QString>> text;
};

// Uses its own connection and transaction, so it sees only what the windows committed. Ordering by
// A00_CODENO makes vector index order the same as key order.
std::vector<Entry> storedEntries(const std::string& file) {
    db::Connection c;
    c.databaseName = file;
    db::Transaction t(c);
    db::Query q(c, t);
    q.sqlAdd("select * from FISH_ADDR order by A00_CODENO");
    q.open();
    std::vector<Entry> rows;
    for (; !q.eof(); q.next()) {
        Entry e;
        e.key = q.fieldByName("A00_CODENO").asInteger();
        e.kind = q.fieldByName("A01_SYBETU").asInteger();
        for (const char* col : kColumns) {
            auto& f = q.fieldByName(col);
            // isNull keeps NULL apart from an empty string, which the entry tests compare against
            // QString("").
            e.text[col] = f.isNull() ? std::nullopt
                                     : std::optional<QString>(QString::fromStdString(f.asString()));
        }
        rows.push_back(e);
    }
    return rows;
}

// Plants an entry; a null shop or name is stored as NULL, the note too.
void plant(const std::string& file, int key, int kind, const char* shop, const char* name,
           const char* memo = nullptr) {
    db::Connection c;
    c.databaseName = file;
    db::Transaction t(c);
    db::Query q(c, t);
    // Only the key, kind, shop, name, telephone and memo are set; the other text columns get
    // whatever the table gives by default.
    q.sqlAdd("insert into FISH_ADDR (A00_CODENO, A01_SYBETU, A02_SHOP, A03_NAME, A04_TEL, A11_MEMO)"
             " values (:k, :s, :shop, :name, :tel, :memo)");
    q.paramByName("k").setInteger(key);
    q.paramByName("s").setInteger(kind);
    if (shop) q.paramByName("shop").setString(shop);
    if (name) q.paramByName("name").setString(name);
    // The telephone is derived from the key, so key 6 stores "046-000-6"; later checks on Edit4
    // rely on this.
    q.paramByName("tel").setString("046-000-" + std::to_string(key));
    if (memo) q.paramByName("memo").setTextBlob(memo);
    q.execQuery();
    // Committing makes the planted row visible to the windows' own connections.
    t.commitRetaining();
}

// Entries of kinds 0..4 and one of kind 7, planted out of key order.
void plantBook(const std::string& file) {
    // Planted out of key order so that the list tests can show the list sorting by key.
    plant(file, 4, 3, "第二渡船", "佐藤");
    plant(file, 1, 3, "磯渡し丸", "山田");
    plant(file, 2, 0, "組合", nullptr);
    plant(file, 3, 1, "釣具いそや", "鈴木");
    plant(file, 5, 2, "第一丸", "田中");
    plant(file, 6, 4, nullptr, "高橋");
    plant(file, 7, 7, "よそ", "伊藤");
}

QStringList items(ui::ListBox* l) {
    QStringList r;
    // The item texts in display order, so whole lists can be compared in one go.
    for (int i = 0; i < l->itemCount(); ++i) r << l->itemText(i);
    return r;
}

void dblClickItem(Driver& drv, ui::ListBox* l, int i) {
    // Double-clicks the centre of item i's rectangle, the way a user would hit that item.
    drv.dblClick(l, l->visualItemRect(l->item(i)).center());
}

// Chooses entry `i` of a list box as a user does.
void choose(ui::ComboBox* b, int i) {
    b->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, so it is emitted here to run what a user's
    // pick runs.
    emit b->activated(i);
}

}  // namespace

// --- the list --------------------------------------------------------------

TEST(AddressList, AnEmptyBookListsNothingAndADoubleClickOpensNothing) {
    Session s;
    Driver drv;
    // Set before construction to show that creating the list resets it to -1.
    AddrCode = 5;
    TName_SelF f(nullptr);
    EXPECT_EQ(AddrCode, -1);
    drv.show(f);
    EXPECT_EQ(f.caption(), "住所録");
    EXPECT_TRUE(f.Btn_all->focused());
    // Every filter button, including the "all" one, leaves an empty book's list empty.
    for (ui::Button* b : {f.Btn_Other, f.Btn_Shop, f.Btn_fune, f.Btn_Tosen, f.Btn_Kojin, f.Btn_all}) {
        drv.click(b);
        EXPECT_EQ(f.ListBox1->itemCount(), 0) << b->name().toStdString();
    }
    drv.dblClick(f.ListBox1);   // an unexpected window would fail the test
    EXPECT_EQ(AddrCode, -1);
}

TEST(AddressList, ADamagedBookListsTheEntriesBeforeTheDamageAndSaysItOnce) {
    Session s;
    Driver drv;
    // Writes 300 numbered entries, then zeroes data page 2 of FISH_ADDR so a read stops partway
    // through the table.
    test::fillRows(s.files.catchFile(), "insert into FISH_ADDR (A00_CODENO, A02_SHOP, A03_NAME, A04_TEL, A05_FAX,"
                   " A06_MOBILE) values (:parNO, :parA, :parNAME, :parB, :parC, :parD)", 300,
                   [](db::Query& q, int n) { q.paramByName("parNAME").setString("名" + std::to_string(n)); });
    test::zeroDataPage(s.files.catchFile(), "FISH_ADDR", 2);
    TName_SelF f(nullptr);
    drv.show(f);
    const QStringList said = drv.takeMessages();
    ASSERT_EQ(said.size(), 1);
    // The one message begins with the line naming the damaged catch database and its page.
    EXPECT_TRUE(said[0].startsWith(test::damagedTableLine("釣果記録のデータベース SORVENDA.FDB", 2).c_str()));
    // Re-reading through the filter and toggle buttons must not add a second message, as the last
    // check shows.
    for (QWidget* b : std::initializer_list<QWidget*>{f.Btn_Other, f.Btn_all, f.S_Btn_Name}) drv.click(b);
    const QStringList names = items(f.ListBox1);
    EXPECT_TRUE(names.size() > 20 && names.size() < 300) << names.size();
    // The last name's number equals the count, so the listed entries are the first ones, with none
    // skipped.
    EXPECT_EQ(names.back(), "名" + QString::number(names.size()));
    EXPECT_TRUE(drv.takeMessages().isEmpty());
}

TEST(AddressList, FiltersByKindInKeyOrderAndTogglesBetweenShopsAndNames) {
    Session s;
    plantBook(s.files.catchFile());
    Driver drv;
    TName_SelF f(nullptr);
    drv.show(f);
    EXPECT_TRUE(f.S_Btn_Shop->down());
    EXPECT_TRUE(f.S_Btn_Shop->font().bold());
    EXPECT_EQ(f.S_Btn_Shop->fontColor(), QColor(Qt::blue));
    EXPECT_FALSE(f.S_Btn_Name->font().bold());
    // Key order 1 to 7; key 6 was planted without a shop and shows as an empty item.
    EXPECT_EQ(items(f.ListBox1),
              (QStringList{"磯渡し丸", "組合", "釣具いそや", "第二渡船", "第一丸", "", "よそ"}));

    drv.click(f.Btn_Tosen);
    EXPECT_EQ(items(f.ListBox1), (QStringList{"磯渡し丸", "第二渡船"}));
    // AddrList[0] holds the keys of the listed entries as text, in list order.
    EXPECT_EQ(f.AddrList[0], (QStringList{"1", "4"}));
    drv.click(f.Btn_Other);
    EXPECT_EQ(items(f.ListBox1), QStringList{"組合"});

    // The names of the same entries, without a read.
    drv.click(f.Btn_all);
    drv.click(f.S_Btn_Name);
    EXPECT_TRUE(f.S_Btn_Name->down());
    EXPECT_FALSE(f.S_Btn_Shop->down());
    EXPECT_TRUE(f.S_Btn_Name->font().bold());
    EXPECT_EQ(f.S_Btn_Name->fontColor(), QColor(Qt::blue));
    EXPECT_FALSE(f.S_Btn_Shop->font().bold());
    EXPECT_NE(f.S_Btn_Shop->fontColor(), QColor(Qt::blue));
    // Key 2 was planted without a name and shows as an empty item.
    EXPECT_EQ(items(f.ListBox1), (QStringList{"山田", "", "鈴木", "佐藤", "田中", "高橋", "伊藤"}));
    drv.click(f.S_Btn_Name);   // the one down stays down
    EXPECT_TRUE(f.S_Btn_Name->down());

    // Below the last item nothing opens; on an item its entry opens.
    drv.click(f.Btn_Kojin);
    ASSERT_EQ(f.ListBox1->itemCount(), 1);
    f.ListBox1->setItemIndex(0);
    // A double click below the last item opens nothing, even though item 0 is selected.
    drv.dblClick(f.ListBox1, QPoint(20, f.ListBox1->height() - 10));
    EXPECT_EQ(AddrCode, -1);
    // The script is registered before the double click that opens the window, and runs while that
    // window is modal.
    drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
        EXPECT_EQ(AddrCode, 6);
        EXPECT_EQ(w.owner(), &f);
        EXPECT_EQ(w.Edit3->text(), "高橋");
        drv.click(w.Btn_Close);
    });
    dblClickItem(drv, f.ListBox1, 0);
    // Once the window closes, AddrCode is back to -1.
    EXPECT_EQ(AddrCode, -1);
}

TEST(AddressList, ACorrectedShopShowsTheOldNameUntilAFilterIsPressed) {
    Session s;
    plantBook(s.files.catchFile());
    Driver drv;
    TName_SelF f(nullptr);
    drv.show(f);
    drv.click(f.Btn_Tosen);
    drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
        EXPECT_EQ(w.Btn_In->caption(), "訂正");
        w.Edit2->setText(QString());
        // The box is emptied first so that the IME text replaces the shop instead of adding to it.
        drv.typeIme(w.Edit2, "新渡船");
        drv.click(w.Btn_In);
        EXPECT_FALSE(w.isOpen());
    });
    dblClickItem(drv, f.ListBox1, 1);
    EXPECT_EQ(AddrCode, 4);   // kept for the main window
    // The list is not re-read after a correction.
    EXPECT_EQ(items(f.ListBox1), (QStringList{"磯渡し丸", "第二渡船"}));
    drv.click(f.Btn_Tosen);
    // Pressing the same filter again re-reads the table and shows the corrected shop.
    EXPECT_EQ(items(f.ListBox1), (QStringList{"磯渡し丸", "新渡船"}));
}

// --- the address window ----------------------------------------------------

TEST(AddressEntry, OnlyANameIsStoredWithKeyOneKindZeroAndEmptyTexts) {
    Session s;
    Driver drv;
    TMainF main;
    drv.show(main);
    // With no new entry the code stays untouched, which is checked after the window closes.
    drv.takeMessages();   // fresh files have no lessons table
    AddrCode = 9;
    drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
        // The main window's new-entry button opens the window with AddrMode 1, captioned "入力", and
        // with the key box hidden.
        EXPECT_EQ(AddrMode, 1);
        EXPECT_EQ(w.caption(), "住所録");
        EXPECT_EQ(w.Btn_In->caption(), "入力");
        EXPECT_FALSE(w.Edit0->isVisible());
        EXPECT_FALSE(w.Label0->isVisible());
        EXPECT_EQ(w.ComboBox1->itemCount(), 5);
        EXPECT_EQ(w.ComboBox1->text(), "----");
        EXPECT_EQ(w.Label2->caption(), "-----");
        EXPECT_TRUE(w.Btn_Close->focused());
        EXPECT_EQ(w.Edit3->imeMode(), ui::ImeMode::Hiragana);
        EXPECT_EQ(w.Edit4->imeMode(), ui::ImeMode::Off);
        drv.typeIme(w.Edit3, "山田太郎");
        drv.click(w.Btn_In);
        EXPECT_FALSE(w.isOpen());
    });
    // Runs the script registered above.
    drv.click(main.Btn_Name_In);
    EXPECT_EQ(AddrCode, 9);   // untouched by a new entry
    const auto rows = storedEntries(s.files.catchFile());
    ASSERT_EQ(rows.size(), 1u);
    // The first key in an empty table is 1, and kind 0 is stored when no kind was picked.
    EXPECT_EQ(rows[0].key, 1);
    EXPECT_EQ(rows[0].kind, 0);
    EXPECT_EQ(rows[0].text.at("A03_NAME"), QString("山田太郎"));
    for (const char* col : {"A02_SHOP", "A04_TEL", "A05_FAX", "A06_MOBILE", "A07_ADDR1", "A08_ADDR2",
                            "A10_WWW", "A11_MEMO"})
        EXPECT_EQ(rows[0].text.at(col), QString("")) << col;
}

TEST(AddressEntry, APickedKindIsStoredAndShownNeitherShopNorNameIsRefused) {
    Session s;
    plant(s.files.catchFile(), 3, 1, "釣具いそや", "鈴木");
    Driver drv;
    // A plain form named "MainF" serves as the owner in place of the main window.
    ui::Form owner(nullptr, "MainF");
    drv.show(owner);
    AddrMode = 1;
    drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
        drv.click(w.Btn_In);
        // Neither a shop nor a name was given, so the entry is refused with a message and the
        // window stays open.
        EXPECT_EQ(drv.takeMessages(), QStringList{"最低限の必要事項が入力されていません"});
        EXPECT_TRUE(w.isOpen());
        choose(w.ComboBox1, 3);
        EXPECT_EQ(w.Label2->caption(), "渡　船");
        drv.typeIme(w.Edit2, "磯渡し丸");
        drv.type(w.Edit4, "046-881-0000");
        drv.click(w.Btn_In);
        EXPECT_FALSE(w.isOpen());
    });
    ui::openModal(Name_ShowF, &owner);
    const auto rows = storedEntries(s.files.catchFile());
    ASSERT_EQ(rows.size(), 2u);
    // The new key is one more than the largest stored key, 3.
    EXPECT_EQ(rows[1].key, 4);
    EXPECT_EQ(rows[1].kind, 3);
    EXPECT_EQ(rows[1].text.at("A02_SHOP"), QString("磯渡し丸"));
    EXPECT_EQ(rows[1].text.at("A03_NAME"), QString(""));
    EXPECT_EQ(rows[1].text.at("A04_TEL"), QString("046-881-0000"));
}

TEST(AddressEntry, KindsArePositionsInTheOrderOfTheirNumbers) {
    Session s;
    test::runSql(s.files.catchFile(),
                 {"delete from SYUBETU", "insert into SYUBETU values (40, 'D')",
                  "insert into SYUBETU values (10, 'A')", "insert into SYUBETU values (30, 'C')",
                  "insert into SYUBETU values (50, 'E')", "insert into SYUBETU values (20, 'B')"});
    Driver drv;
    ui::Form owner(nullptr, "MainF");
    drv.show(owner);
    AddrMode = 1;
    drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
        QStringList kinds;
        for (int i = 0; i < w.ComboBox1->itemCount(); ++i) kinds << w.ComboBox1->itemText(i);
        // The kinds are listed in the order of their numbers, whatever order they were inserted
        // in.
        EXPECT_EQ(kinds, (QStringList{"A", "B", "C", "D", "E"}));
        choose(w.ComboBox1, 2);
        EXPECT_EQ(w.Label2->caption(), "C");
        drv.typeIme(w.Edit3, "名前");
        drv.click(w.Btn_In);
    });
    ui::openModal(Name_ShowF, &owner);
    const auto rows = storedEntries(s.files.catchFile());
    ASSERT_EQ(rows.size(), 1u);
    // What is stored is the position picked, 2, and not that kind's number, 30.
    EXPECT_EQ(rows[0].kind, 2);
}

TEST(AddressEntry, AFailedWriteKeepsTheWindowAndItsContentsAndStoresNothing) {
    Session s;
    Driver drv;
    ui::Form owner(nullptr, "MainF");
    drv.show(owner);
    AddrMode = 1;
    // A new entry does not use or change this code, as the check after closing shows.
    AddrCode = 2;
    drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
        choose(w.ComboBox1, 2);
        // 81 bytes is one more than the 80-byte shop column, so the write fails.
        w.Edit2->setText(QString(81, QChar('x')));   // over the shop column
        drv.typeIme(w.Edit3, "田中");
        drv.typeIme(w.Memo1, "船長");
        drv.click(w.Btn_In);
        EXPECT_EQ(drv.takeMessages(), QStringList{"入力エラーです"});
        EXPECT_TRUE(w.isOpen());
        EXPECT_EQ(w.Edit3->text(), "田中");
        EXPECT_EQ(w.Memo1->text(), "船長");
        // The failed write stored nothing.
        EXPECT_TRUE(storedEntries(s.files.catchFile()).empty());

        // A character Shift-JIS cannot hold is named with its box.
        w.Edit2->setText("第一丸");
        // typeIme adds to the existing "田中", which is why the next check expects "田中𠮷".
        drv.typeIme(w.Edit3, "𠮷");
        drv.click(w.Btn_In);
        EXPECT_EQ(drv.takeMessages(), QStringList{"入力エラーです\n「名　前」の「𠮷」は登録できない文字です"});
        EXPECT_TRUE(w.isOpen());
        EXPECT_EQ(w.Edit3->text(), "田中𠮷");
        EXPECT_TRUE(storedEntries(s.files.catchFile()).empty());

        w.Edit3->setText("田中");
        drv.click(w.Btn_In);
        EXPECT_FALSE(w.isOpen());
    });
    ui::openModal(Name_ShowF, &owner);
    EXPECT_EQ(AddrCode, 2);
    const auto rows = storedEntries(s.files.catchFile());
    ASSERT_EQ(rows.size(), 1u);
    // The failed attempts used up no key: the entry stored is key 1.
    EXPECT_EQ(rows[0].key, 1);
    EXPECT_EQ(rows[0].kind, 2);
    EXPECT_EQ(rows[0].text.at("A02_SHOP"), QString("第一丸"));
    EXPECT_EQ(rows[0].text.at("A11_MEMO"), QString("船長"));
}

TEST(AddressEntry, ACorrectionNamesTheBoxOfACharacterShiftJisCannotHoldAndChangesNothing) {
    Session s;
    plant(s.files.catchFile(), 1, 2, "第一丸", "田中", "船長");
    const auto before = storedEntries(s.files.catchFile());
    Driver drv;
    ui::Form owner(nullptr, "MainF");
    drv.show(owner);
    AddrMode = 0;
    AddrCode = 1;
    drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
        // The shop box is named by what its label shows, "-----" until a kind is picked.
        drv.typeIme(w.Edit2, "𩸽");
        drv.click(w.Btn_In);
        EXPECT_EQ(drv.takeMessages(), QStringList{"入力エラーです\n「-----」の「𩸽」は登録できない文字です"});
        w.Edit2->setText("第一丸");
        drv.typeIme(w.Memo1, "𩸽");
        drv.click(w.Btn_In);
        // The memo box is named "メモ" in the message.
        EXPECT_EQ(drv.takeMessages(), QStringList{"入力エラーです\n「メモ」の「𩸽」は登録できない文字です"});
        EXPECT_TRUE(w.isOpen());
        // The memo shows the stored note followed by a line break, and the typed character went in
        // front of it.
        EXPECT_EQ(w.Memo1->text(), "𩸽船長\r\n");
        drv.click(w.Btn_Close);
    });
    ui::openModal(Name_ShowF, &owner);
    const auto after = storedEntries(s.files.catchFile());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].kind, before[0].kind);
    // After two refused corrections and a close, the stored row is unchanged.
    EXPECT_EQ(after[0].text, before[0].text);
}

TEST(AddressEntry, TextLongerThanItsColumnIsRefusedAsTypedAndAsPasted) {
    Session s;
    Driver drv;
    ui::Form owner(nullptr, "MainF");
    drv.show(owner);
    AddrMode = 1;
    drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
        const std::pair<ui::Edit*, int> widths[] = {{w.Edit2, 80}, {w.Edit3, 60},  {w.Edit4, 40},
                                                    {w.Edit5, 40}, {w.Edit6, 40},  {w.Edit7, 120},
                                                    {w.Edit8, 120}, {w.Edit9, 200}};
        // Each box's byte limit matches the checks on stored widths in these tests.
        for (const auto& [box, bytes] : widths) EXPECT_EQ(box->maxBytes(), bytes) << box->name().toStdString();
        drv.focus(w.Edit3);
        drv.type(w.Edit3, QString(31, QChar(0x3042)));   // 62 bytes
        // 31 hiragana would be 62 bytes, over the 60-byte name limit, so typing stops after 30.
        EXPECT_EQ(w.Edit3->text(), QString(30, QChar(0x3042)));
        QApplication::clipboard()->setText(QString(81, QChar('x')));
        drv.focus(w.Edit2);
        drv.pressKey(w.Edit2, Qt::Key_V, QString(), Qt::ControlModifier);
        // A paste longer than the box's byte limit is refused whole, leaving the box empty.
        EXPECT_EQ(w.Edit2->text(), "");
        drv.typeIme(w.Edit2, "第一丸");
        drv.click(w.Btn_In);
        // The accepted entry raises no message box.
        EXPECT_TRUE(drv.takeBoxes().empty());
    });
    ui::openModal(Name_ShowF, &owner);
    const auto rows = storedEntries(s.files.catchFile());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text.at("A02_SHOP"), QString("第一丸"));
    EXPECT_EQ(rows[0].text.at("A03_NAME"), QString(30, QChar(0x3042)));
}

TEST(AddressEntry, ATypedKindIsTheKindOfThatNameElseTheKindTheBoxLastHeld) {
    Session s;
    plant(s.files.catchFile(), 1, 7, "よそ", "伊藤");
    plant(s.files.catchFile(), 2, 3, "磯渡し丸", "山田");
    Driver drv;
    ui::Form owner(nullptr, "MainF");
    drv.show(owner);
    AddrMode = 1;
    drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
        // Selecting all first makes the typed text replace what the combo box shows.
        w.ComboBox1->lineEdit()->selectAll();
        drv.typeIme(w.ComboBox1, "釣り船");
        // A typed kind does not change the label; only a pick does.
        EXPECT_EQ(w.Label2->caption(), "-----");
        // This entry becomes key 3.
        drv.typeIme(w.Edit3, "一");
        drv.click(w.Btn_In);
    });
    ui::openModal(Name_ShowF, &owner);
    drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
        w.ComboBox1->lineEdit()->selectAll();
        // This entry becomes key 4.
        drv.typeIme(w.ComboBox1, "その他");
        drv.typeIme(w.Edit3, "二");
        drv.click(w.Btn_In);
    });
    ui::openModal(Name_ShowF, &owner);

    // Corrections keep a kind outside the list, and one not picked.
    AddrMode = 0;
    for (int key : {1, 2}) {
        AddrCode = key;
        drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
            EXPECT_EQ(w.Label2->caption(), "-----");
            if (key == 1) {
                // Key 1 has kind 7, which is outside the five listed kinds, so the combo box shows
                // nothing.
                EXPECT_EQ(w.ComboBox1->text(), "");
            }
            w.ComboBox1->lineEdit()->selectAll();
            // A typed name that is not a listed kind leaves each entry's stored kind as it was.
            drv.typeIme(w.ComboBox1, "なにか");
            drv.click(w.Btn_In);
        });
        ui::openModal(Name_ShowF, &owner);
    }
    const auto rows = storedEntries(s.files.catchFile());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].kind, 7);
    EXPECT_EQ(rows[1].kind, 3);
    // Key 3 was typed as "釣り船" and stored as kind 2; key 4 was typed as "その他" and stored as kind
    // 0.
    EXPECT_EQ(rows[2].kind, 2);
    EXPECT_EQ(rows[3].kind, 0);
}

TEST(AddressEntry, QuotesAndFullWidthTextTravelAsTypedAndANullNoteShowsEmpty) {
    Session s;
    plant(s.files.catchFile(), 1, 1, "店", "人");   // no note: NULL
    Driver drv;
    ui::Form owner(nullptr, "MainF");
    drv.show(owner);
    AddrMode = 0;
    AddrCode = 1;
    drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
        EXPECT_EQ(w.Memo1->text(), "");
        // A correction shows the key in a read-only box.
        EXPECT_EQ(w.Edit0->text(), "1");
        EXPECT_TRUE(w.Edit0->isReadOnly());
        EXPECT_EQ(w.ComboBox1->text(), "SHOP");
        EXPECT_EQ(w.Edit4->text(), "046-000-1");
        // Quotes are bound as parameter text and come back exactly as typed.
        w.Edit2->setText("\"いそや\" '本店'");
        w.Edit3->setText("");
        w.Edit5->setText("03-1234-5678");
        w.Edit6->setText("090-0000-0000");
        w.Edit7->setText("神奈川県三浦市三崎町１－２－３");
        w.Edit8->setText("ＡＢＣビル２Ｆ");
        w.Edit9->setText("http://example.jp/?a='1'&b=\"2\"");
        drv.typeIme(w.Memo1, "定休日は水曜");
        drv.click(w.Btn_In);   // a correction may empty the name
        EXPECT_FALSE(w.isOpen());
    });
    ui::openModal(Name_ShowF, &owner);
    // No error was reported while saving the correction.
    EXPECT_TRUE(drv.takeErrors().isEmpty());
    const auto rows = storedEntries(s.files.catchFile());
    ASSERT_EQ(rows.size(), 1u);
    const auto& t = rows[0].text;
    EXPECT_EQ(rows[0].kind, 1);
    EXPECT_EQ(t.at("A02_SHOP"), QString("\"いそや\" '本店'"));
    EXPECT_EQ(t.at("A03_NAME"), QString(""));
    EXPECT_EQ(t.at("A04_TEL"), QString("046-000-1"));
    EXPECT_EQ(t.at("A05_FAX"), QString("03-1234-5678"));
    EXPECT_EQ(t.at("A06_MOBILE"), QString("090-0000-0000"));
    EXPECT_EQ(t.at("A07_ADDR1"), QString("神奈川県三浦市三崎町１－２－３"));
    EXPECT_EQ(t.at("A08_ADDR2"), QString("ＡＢＣビル２Ｆ"));
    EXPECT_EQ(t.at("A10_WWW"), QString("http://example.jp/?a='1'&b=\"2\""));
    EXPECT_EQ(t.at("A11_MEMO"), QString("定休日は水曜"));
}

// --- through the main window -------------------------------------------------

TEST(AddressChain, ACorrectionReopensTheEntryOnceAndCloseEndsIt) {
    Session s;
    plantBook(s.files.catchFile());
    // Key 8 has kind 2 and a note, so it is the second item under Btn_fune, after key 5.
    plant(s.files.catchFile(), 8, 2, "第八丸", "船長", "出船５時");
    Driver drv;
    TMainF main;
    drv.show(main);
    drv.takeMessages();
    drv.expectModal<TName_SelF>([&](TName_SelF& f) {
        // The main window's list button opens the list with AddrMode 0, which means corrections.
        EXPECT_EQ(AddrMode, 0);
        drv.click(f.Btn_fune);
        drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
            EXPECT_EQ(w.Btn_In->caption(), "訂正");
            EXPECT_TRUE(w.Label0->isVisible());
            EXPECT_EQ(w.Edit0->text(), "8");
            EXPECT_EQ(w.ComboBox1->text(), "釣り船");
            EXPECT_EQ(w.Edit2->text(), "第八丸");
            EXPECT_EQ(w.Edit3->text(), "船長");
            EXPECT_EQ(w.Edit4->text(), "046-000-8");
            EXPECT_EQ(w.Memo1->text(), "出船５時\r\n");
            w.Edit3->setText("新船長");
            drv.click(w.Btn_In);
        });
        // Opens the first address-window script above; the second is registered below.
        dblClickItem(drv, f.ListBox1, 1);
        // The same entry once more after the list, as corrected.
        drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
            // The main window, not the list, owns the reopened window, and it opens only after the
            // list closes.
            EXPECT_EQ(w.owner(), &main);
            EXPECT_EQ(w.Btn_In->caption(), "訂正");
            EXPECT_EQ(w.Edit3->text(), "新船長");
            // The reopened window shows the note as saved, with one more line break than the
            // stored text had.
            EXPECT_EQ(w.Memo1->text(), "出船５時\r\n\r\n");
            drv.click(w.Btn_In);
        });
        drv.click(f.Btn_Close);
    });
    // Runs the whole chain: the list, the correction, and the reopening once the list closes.
    drv.click(main.Btn_Name);
    // The corrected entry's key stays in AddrCode after the chain ends.
    EXPECT_EQ(AddrCode, 8);
    // Each save of a note shown unchanged adds one line break.
    auto rows = storedEntries(s.files.catchFile());
    EXPECT_EQ(rows.back().text.at("A11_MEMO"), QString("出船５時\r\n\r\n"));
    EXPECT_EQ(rows.back().text.at("A03_NAME"), QString("新船長"));

    // "閉じる" in the address window: nothing reopens.
    drv.expectModal<TName_SelF>([&](TName_SelF& f) {
        drv.click(f.Btn_fune);
        drv.expectModal<TName_ShowF>([&](TName_ShowF& w) { drv.click(w.Btn_Close); });
        dblClickItem(drv, f.ListBox1, 1);
        drv.click(f.Btn_Close);
    });
    drv.click(main.Btn_Name);
    // Closing without saving leaves AddrCode at -1 and reopens nothing.
    EXPECT_EQ(AddrCode, -1);
    // Every registered script was used.
    EXPECT_EQ(drv.pendingScripts(), 0);
}

TEST(AddressChain, ClosingTheListOrTheWindowByItsTitleBarOpensNothingMore) {
    Session s;
    plantBook(s.files.catchFile());
    Driver drv;
    TMainF main;
    drv.show(main);
    drv.takeMessages();
    AddrCode = 3;
    // Closing the list without a double click resets the code that was set before.
    drv.expectModal<TName_SelF>([&](TName_SelF& f) { drv.click(f.Btn_Close); });
    drv.click(main.Btn_Name);
    EXPECT_EQ(AddrCode, -1);

    drv.expectModal<TName_SelF>([&](TName_SelF& f) {
        drv.expectModal<TName_ShowF>([&](TName_ShowF& w) {
            // With no filter pressed, item 0 is key 1.
            EXPECT_EQ(AddrCode, 1);
            drv.closeByTitleBar(w);
        });
        dblClickItem(drv, f.ListBox1, 0);
        drv.closeByTitleBar(f);
    });
    drv.click(main.Btn_Name);   // an unexpected window would fail the test
    EXPECT_EQ(AddrCode, -1);
    // The second list opened the address window once, and nothing opened after either title-bar
    // close.
    EXPECT_EQ(drv.shownWindows(), (QStringList{"Name_SelF", "Name_SelF", "Name_ShowF"}));
}
