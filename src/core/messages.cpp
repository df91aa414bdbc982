/*
 * Holds the shared text and text-box names for the lessons table, and recognizes a missing-table
 * read failure from the engine's codes.
 */
#include "core/messages.h"

#include "db/fb.h"

const QString KadaiTableMissingMessage =
    QStringLiteral("新しいデータベースフィールドが必要です") + QChar('\r') +
    QStringLiteral(" （課題用のデータベース） ") + QChar('\r') +
    QStringLiteral("「メンテナンス画面」にて") + QChar('\r') +
    QStringLiteral("新しいデータベースを作成してください");

bool KadaiTableMissing(const std::exception& e) {
    // Anything but a db::Error gives false.
    const auto* dbError = dynamic_cast<const tolvane::db::Error*>(&e);
    return dbError != nullptr && dbError->tableUnknown();
}

const QString MemoTextBoxName = QStringLiteral("内容");
const QString LessonTextBoxName = QStringLiteral("課題");
