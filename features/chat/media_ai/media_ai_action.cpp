/*
 * Maps each AI action to its fixed texts and decides which actions a file may offer. The four text
 * getters share one table, indexed by the action. For a file, the MIME type and name are first
 * reduced to an input kind, and that kind then selects the action list. Nothing here keeps
 * changing state.
 */
#include "features/chat/media_ai/media_ai_action.h"

namespace tessaly::features::chat {

namespace {

struct ActionTexts {
    const char* name;
    const char* title;
    const char* subtitle;
    const char* icon;
};

const ActionTexts& textsOf(MediaAiAction action)
{
    // Rows are found by the enum's integer value, so they must stay in the order of MediaAiAction:
    // ocrDocument is 1 and reads the second row. A new action needs its row at the same position.
    static const ActionTexts texts[] = {
        {"describeImage", "Mô tả ảnh", "Nhận diện đối tượng, bối cảnh và chi tiết hình ảnh", "image"},
        {"ocrDocument", "Trích xuất văn bản (OCR)", "Đọc và số hóa toàn bộ chữ viết trong hình ảnh hoặc tài liệu",
         "text_snippet"},
        {"summarizeContent", "Tóm tắt nội dung", "Tóm tắt ngắn gọn các ý chính của tài liệu hoặc hình ảnh",
         "summarize"},
        {"askQuestion", "Đặt câu hỏi tự do", "Hỏi AI bất kỳ điều gì về nội dung tệp này", "help_outline"},
    };
    return texts[int(action)];
}

} // namespace

QString mediaAiActionName(MediaAiAction action)
{
    return QString::fromLatin1(textsOf(action).name);
}

QString mediaAiActionTitle(MediaAiAction action)
{
    // The titles hold Vietnamese letters in UTF-8, which a Latin-1 decoding would garble; names
    // and icons are plain ASCII.
    return QString::fromUtf8(textsOf(action).title);
}

QString mediaAiActionSubtitle(MediaAiAction action)
{
    return QString::fromUtf8(textsOf(action).subtitle);
}

QString mediaAiActionIcon(MediaAiAction action)
{
    return QString::fromLatin1(textsOf(action).icon);
}

MediaAiInputKind mediaAiInputKind(const QString& mimeType, const QString& fileName)
{
    const QString lowerMime = mimeType.toLower();
    if (lowerMime.startsWith(QStringLiteral("image/")))
        return MediaAiInputKind::image;
    // The structured types are matched as spelled.
    const bool textType = lowerMime.startsWith(QStringLiteral("text/")) || mimeType.contains(QStringLiteral("json"))
        || mimeType.contains(QStringLiteral("csv")) || mimeType.contains(QStringLiteral("xml"));
    const QString lowerName = fileName.toLower();
    // The name helps when the MIME type says nothing: "NOTES.MD" sent as application/octet-stream
    // is lowered to "notes.md" and counts as text. An image type has already returned above,
    // whatever the name.
    if (textType || lowerName.endsWith(QStringLiteral(".txt")) || lowerName.endsWith(QStringLiteral(".md")))
        return MediaAiInputKind::text;
    return MediaAiInputKind::other;
}

QList<MediaAiAction> offeredMediaAiActions(MediaAiInputKind kind)
{
    switch (kind) {
    case MediaAiInputKind::image:
        return {MediaAiAction::describeImage, MediaAiAction::ocrDocument, MediaAiAction::summarizeContent,
                MediaAiAction::askQuestion};
    case MediaAiInputKind::text:
        // describeImage is left out because a text file has no picture to describe.
        return {MediaAiAction::ocrDocument, MediaAiAction::summarizeContent, MediaAiAction::askQuestion};
    case MediaAiInputKind::other:
        break;
    }
    // Only the user's own question: the file's content cannot reach the AI.
    return {MediaAiAction::askQuestion};
}

} // namespace tessaly::features::chat
