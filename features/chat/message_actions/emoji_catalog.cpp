/*
 * Holds the emoji tables behind the picker and searches them by text. The tab list and the word
 * table are separate statics joined by the emoji string itself. A search walks the tabs in order
 * and looks up the words of each emoji on the way. The query has to go through emojiQuery first,
 * because filterEmoji lowers the case of the words but not of the query.
 */
#include "features/chat/message_actions/emoji_catalog.h"

#include <QHash>

namespace tessaly::features::chat {

using namespace Qt::StringLiterals;

const QList<EmojiCategory>& emojiCategories()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // and loop over it. The position in this list is the tab number that the picker passes back,
    // so moving a category changes what a number means. An emoji may be repeated across
    // categories, as 🔥 is; filterEmoji removes the repeats.
    static const QList<EmojiCategory> categories{
        {u"Phổ biến"_s,
         {u"❤️"_s, u"👍"_s, u"😆"_s, u"😲"_s, u"😭"_s, u"😡"_s, u"🙏"_s, u"🔥"_s, u"🎉"_s, u"😍"_s, u"🥰"_s, u"😘"_s,
          u"👏"_s, u"💯"_s, u"✨"_s, u"👌"_s, u"🤣"_s, u"😎"_s, u"🥳"_s, u"💪"_s, u"💖"_s, u"🤝"_s, u"🤩"_s, u"🥺"_s,
          u"🤤"_s, u"🤐"_s, u"🤗"_s, u"🌟"_s, u"💐"_s, u"🎂"_s}},
        {u"Mặt cười"_s,
         {u"😀"_s, u"😃"_s, u"😄"_s, u"😁"_s, u"😆"_s, u"😅"_s, u"🤣"_s, u"😂"_s, u"🙂"_s, u"🙃"_s, u"😉"_s, u"😊"_s,
          u"😇"_s, u"🥰"_s, u"😍"_s, u"🤩"_s, u"😘"_s, u"😗"_s, u"😚"_s, u"😋"_s, u"😛"_s, u"😜"_s, u"🤪"_s, u"😝"_s,
          u"🤑"_s, u"🤗"_s, u"🤭"_s, u"🤫"_s, u"🤔"_s, u"🤐"_s, u"🤨"_s, u"😐"_s, u"😑"_s, u"😶"_s, u"😏"_s, u"😒"_s,
          u"🙄"_s, u"😬"_s, u"🤥"_s, u"😌"_s, u"😔"_s, u"😪"_s, u"🤤"_s, u"😴"_s, u"😷"_s, u"🤒"_s, u"🤕"_s, u"🤢"_s,
          u"🤮"_s, u"🤧"_s, u"🥵"_s, u"🥶"_s, u"🥴"_s, u"😵"_s, u"🤯"_s, u"🤠"_s, u"🥳"_s, u"😎"_s, u"🤓"_s, u"🧐"_s,
          u"😕"_s, u"😟"_s, u"🙁"_s, u"😮"_s, u"😯"_s, u"😲"_s, u"😳"_s, u"🥺"_s, u"😦"_s, u"😧"_s, u"😨"_s, u"😰"_s,
          u"😥"_s, u"😢"_s, u"😭"_s, u"😱"_s, u"😖"_s, u"😣"_s, u"😞"_s, u"😓"_s, u"😩"_s, u"😫"_s, u"🥱"_s, u"😤"_s,
          u"😡"_s, u"😠"_s, u"🤬"_s, u"😈"_s, u"👿"_s, u"💀"_s}},
        {u"Bàn tay"_s,
         {u"👍"_s, u"👎"_s, u"👌"_s, u"🤌"_s, u"🤏"_s, u"✌️"_s, u"🤞"_s, u"🤟"_s, u"🤘"_s, u"🤙"_s, u"👈"_s, u"👉"_s,
          u"👆"_s, u"🖕"_s, u"👇"_s, u"☝️"_s, u"👋"_s, u"🤚"_s, u"🖐️"_s, u"✋"_s, u"🖖"_s, u"✊"_s, u"👊"_s, u"🤛"_s,
          u"🤜"_s, u"👏"_s, u"🙌"_s, u"👐"_s, u"🤲"_s, u"🤝"_s, u"🙏"_s, u"✍️"_s, u"💅"_s, u"🤳"_s, u"💪"_s, u"🦾"_s,
          u"🦿"_s, u"🦵"_s, u"🦶"_s, u"👂"_s}},
        {u"Trái tim"_s,
         {u"❤️"_s, u"🧡"_s, u"💛"_s, u"💚"_s, u"💙"_s, u"💜"_s, u"🤎"_s, u"🖤"_s, u"🤍"_s, u"💔"_s, u"❣️"_s, u"💕"_s,
          u"💞"_s, u"💓"_s, u"💗"_s, u"💖"_s, u"💘"_s, u"💝"_s, u"💟"_s, u"💌"_s, u"💋"_s, u"💯"_s, u"💢"_s, u"💥"_s,
          u"💫"_s, u"💦"_s, u"💨"_s, u"💬"_s, u"💭"_s, u"💤"_s}},
        {u"Đồ vật & Biểu tượng"_s,
         {u"🔥"_s, u"⭐"_s, u"🌟"_s, u"✨"_s, u"⚡"_s, u"☄️"_s, u"🎉"_s, u"🎊"_s, u"🎈"_s, u"🎁"_s, u"🏆"_s, u"🥇"_s,
          u"🥈"_s, u"🥉"_s, u"🏅"_s, u"🎖️"_s, u"🎫"_s, u"🎟️"_s, u"🎪"_s, u"🎭"_s, u"🎨"_s, u"🎬"_s, u"🎤"_s, u"🎧"_s,
          u"🎼"_s, u"🎹"_s, u"🥁"_s, u"🎷"_s, u"🎺"_s, u"🎸"_s, u"🎯"_s, u"🎲"_s, u"♟️"_s, u"🎳"_s, u"🎮"_s, u"🎰"_s,
          u"🧩"_s, u"🚀"_s, u"💡"_s, u"🔔"_s}},
        {u"Động vật & Tự nhiên"_s,
         {u"🐶"_s, u"🐱"_s, u"🐭"_s, u"🐹"_s, u"🐰"_s, u"🦊"_s, u"🐻"_s, u"🐼"_s, u"🐨"_s, u"🐯"_s, u"🦁"_s, u"🐮"_s,
          u"🐷"_s, u"🐸"_s, u"🐵"_s, u"🐔"_s, u"🐧"_s, u"🐦"_s, u"🐤"_s, u"🦆"_s, u"🦅"_s, u"🦉"_s, u"🦇"_s, u"🐺"_s,
          u"🐗"_s, u"🐴"_s, u"🦄"_s, u"🐝"_s, u"🐛"_s, u"🦋"_s, u"🌸"_s, u"🌺"_s, u"🌹"_s, u"🌻"_s, u"🌼"_s, u"🌷"_s,
          u"🌱"_s, u"🌲"_s, u"🌳"_s, u"🌴"_s}},
    };
    return categories;
}

// The lookup compares whole strings, so an emoji must be spelled here with the same code points as
// in the tabs, any variation selector included, or its words are not found.
QString emojiKeywords(const QString& emoji)
{
    // Only the popular tab can be found by words.
    static const QHash<QString, QString> keywords{
        {u"❤️"_s, u"tim heart love yeu do"_s},
        {u"👍"_s, u"like thich tot ok dong y hand"_s},
        {u"😆"_s, u"cuoi haha vui laugh lol haha"_s},
        {u"😲"_s, u"ngac nhien wow o ooh shock"_s},
        {u"😭"_s, u"khoc cry buon sad tears"_s},
        {u"😡"_s, u"gian angry buc tc mad tức"_s},
        {u"🙏"_s, u"cam on please pray thank chuc"_s},
        {u"🔥"_s, u"lua fire hot dinh chay"_s},
        {u"🎉"_s, u"party mung chuc celebration vui"_s},
        {u"😍"_s, u"love me yeu thich crush tim"_s},
        {u"🥰"_s, u"yeu thuong hanh phuc love sweet"_s},
        {u"😘"_s, u"hon kiss love moa"_s},
        {u"👏"_s, u"vo tay clap gioi khen"_s},
        {u"💯"_s, u"100 diem point perfect chuan"_s},
        {u"✨"_s, u"sao lap lanh star spark magic"_s},
        {u"👌"_s, u"ok ngon duoc ok_hand"_s},
        {u"🤣"_s, u"cuoi bo rofl haha funny"_s},
        {u"😎"_s, u"ngau cool sunglasses chat"_s},
        {u"🥳"_s, u"sinh nhat party birthday vui"_s},
        {u"💪"_s, u"manh me co len strong muscle"_s},
        {u"💖"_s, u"tim hong pink heart sparkling"_s},
        {u"🤝"_s, u"bat tay hop tac handshake deal"_s},
        {u"🤩"_s, u"sao star eyes me man"_s},
        {u"🥺"_s, u"lam nung please puppy eyes xin"_s},
        {u"🤤"_s, u"them thèm drool yummy ngon"_s},
        {u"🤐"_s, u"im lang silence zip secret bi mat"_s},
        {u"🤗"_s, u"om hug om yeu thuong"_s},
        {u"🌟"_s, u"sao sang star vang gold"_s},
        {u"💐"_s, u"hoa flower tang hoa bouquet"_s},
        {u"🎂"_s, u"banh kem cake sinh nhat birthday"_s},
    };
    // A miss gives an empty string, which contains no non-empty query, so filterEmoji needs no
    // separate test for emoji without words.
    return keywords.value(emoji);
}

QString emojiQuery(const QString& text)
{
    // Blanks inside the text stay: "  Sinh NHAT " becomes "sinh nhat", while two spaces between
    // the words would match nothing. Text made of blanks alone becomes empty. Accents are kept as
    // typed.
    return text.trimmed().toLower();
}

QStringList filterEmoji(const QString& query)
{
    QStringList found;
    // Must come before the loop, since every string contains the empty string and the whole
    // catalogue would match.
    if (query.isEmpty())
        return found;
    // Matching is by substring, so "kis" already finds 😘 through "kiss". Testing the emoji itself
    // lets a typed or pasted 🐶 be found although it has no words. "sinh nhat" gives 🥳 and then 🎂,
    // their order in the first tab; 🥳 comes up again among the faces and is skipped because it is
    // already in the list.
    for (const EmojiCategory& category : emojiCategories())
        for (const QString& emoji : category.emoji)
            if (!found.contains(emoji) && (emoji.contains(query) || emojiKeywords(emoji).toLower().contains(query)))
                found.append(emoji);
    return found;
}

} // namespace tessaly::features::chat
