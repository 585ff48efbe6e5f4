/*
 * Holds the fixed list of 308 governorate-and-district addresses and two lookups over it.
 * AddressList turns the UTF-16 table into QStrings once, on its first call, into a 309-slot array
 * whose slot 0 stays empty so that the n-th entry of the table sits at index n.
 * AddressesContaining wraps a filter in "*" on both sides, compiles it with compilePattern into
 * PatternTokens and keeps, in table order, each entry that matchTokens accepts. FindAddress walks
 * the same entries and reports whether a text equals one, is held by one, or neither.
 */
#include "core/address_list.h"

#include <optional>
#include <vector>

namespace darvel {

namespace {

// Governorate "." district, in the order members have always seen them. A few entries carry a blank
// or a no-break space beside the "." or at the end: stored addresses were written with exactly these
// texts, so the searches only find them when the list keeps them.
const char16_t* const kEntries[308] = {
    // 1
    u"مطروح.الحمام",
    u"مطروح.الساحل الشمالي",
    u"مطروح.السلوم",
    u"مطروح.العلمين",
    u"مطروح.الضبعة",
    u"مطروح.سيدي براني",
    u"مطروح.النجيلة",
    u"مطروح.مرسى مطروح",
    u"مطروح.سيوه",
    // 10
    u"كفرالشيخ.دسوق",
    u"كفرالشيخ.بيلا",
    u"كفرالشيخ.بلطيم",
    u"كفرالشيخ.سيدى سالم",
    u"كفرالشيخ.كفر الشيخ",
    u"كفرالشيخ.قلين",
    u"كفرالشيخ.الرياض",
    u"كفرالشيخ.مطوبس",
    u"كفرالشيخ.فوه",
    u"كفرالشيخ.الحامول",
    // 20
    u"قنا.الوقف",
    u"قنا.دشنا",
    u"قنا.أبو طشت",
    u"قنا. نجع حمادي",
    u"قنا.فرشوط",
    u"قنا.نقادة",
    u"قنا.قنا",
    u"قنا.قفط ",
    u"قنا.مدينة قنا الجديدة",
    u"قنا.قوص",
    // 30
    u"شمال سيناء.الحسنة",
    u"شمال سيناء.الشيخ زويد",
    u"شمال سيناء.بئر العبد",
    u"شمال سيناء.العريش",
    u"شمال سيناء.نخل",
    u"شمال سيناء.رفح",
    // 36
    u"سوهاج.المنشاة",
    u"سوهاج.أخميم",
    u"سوهاج.العسيرات",
    u"سوهاج. المراغة",
    u"سوهاج.أخميم الجديدة",
    u"سوهاج.البلينا",
    u"سوهاج.جرجا",
    u"سوهاج.ساقلته",
    u"سوهاج.دار السلام",
    u"سوهاج.جهينة",
    u"سوهاج.طما",
    u"سوهاج.طهطا",
    u"سوهاج.سوهاج",
    u"سوهاج.سوهاج الجديدة",
    // 50
    u"دمياط.الزرقا",
    u"دمياط.الروضة",
    u"دمياط. السرو",
    u"دمياط.دمياط",
    u"دمياط.رأس البر",
    u"دمياط.دمياط الجديدة",
    u"دمياط.فارسكور",
    u"دمياط.عزبة البرج",
    u"دمياط.ميت أبوغالب",
    u"دمياط.كفرالبطيخ",
    u"دمياط.كفرسعد",
    // 61
    u"جنوب سيناء.أبو زنيمة",
    u"جنوب سيناء.أبو رديس",
    u"جنوب سيناء.دهب",
    u"جنوب سيناء.رأس سدر",
    u"جنوب سيناء.نويبع",
    u"جنوب سيناء.شرم الشيخ",
    u"جنوب سيناء.طور سيناء",
    u"جنوب سيناء.سانت كاترين",
    // 69
    u"بورسعيد.حي الجنوب",
    u"بورسعيد.حي الزهور",
    u"بورسعيد.حي الشرق",
    u"بورسعيد.حي العرب",
    u"بورسعيد.حي المناخ",
    u"بورسعيد.حي الضواحي",
    u"بورسعيد.بورفؤاد ",
    // 76
    u"بني سويف.اهناسيا",
    u"بني سويف.مدينة بني سويف الجديدة",
    u"بني سويف.ببا",
    u"بني سويف.بني سويف",
    u"بني سويف.سمسطا",
    u"بني سويف.ناصر",
    u"بني سويف.الواسطى",
    u"بني سويف.الفشن",
    // 84
    u"الوادي الجديد.الداخلة",
    u"الوادي الجديد.الفرافرة",
    u"الوادي الجديد.باريس",
    u"الوادي الجديد.موط",
    u"الوادي الجديد. الخارجة",
    u"الوادي الجديد.شرق العوينات",
    // 90
    u"المنيا.الفكرية",
    u"المنيا.المنيا",
    u"المنيا.أبو قرقاص",
    u"المنيا.العدوة",
    u"المنيا.ديرمواس",
    u"المنيا.بني مزار",
    u"المنيا.مدينة المنيا الجديدة",
    u"المنيا.ملوي",
    u"المنيا.سمالوط",
    u"المنيا.مغاغة",
    u"المنيا.مطاي",
    // 101
    u"المنوفية.أشمون ",
    u"المنوفية.بركة السبع",
    u"المنوفية.الشهداء",
    u"المنوفية.تلا",
    u"المنوفية.قويسنا",
    u"المنوفية.شبين الكوم",
    u"المنوفية.السادات",
    u"المنوفية.الباجور",
    u"المنوفية.منوف",
    u"المنوفية.سرس الليان",
    // 111
    u"القليوبية.الخانكة",
    u"القليوبية.مدينة العبور",
    u"القليوبية.القناطر الخيرية",
    u"القليوبية.كفر شكر",
    u"القليوبية.بنها",
    u"القليوبية.قليوب",
    u"القليوبية.شبين القناطر",
    u"القليوبية.قها",
    u"القليوبية.شبرا الخيمة",
    u"القليوبية.طوخ",
    // 121
    u"القاهرة.عين شمس",
    u"القاهرة.عابدين",
    u"القاهرة.حدائق القبة",
    u"القاهرة.حلوان",
    u"القاهرة.غرب القاهرة",
    u"القاهرة.حي 15مايو",
    u"القاهرة.شبرا",
    u"القاهرة.روض الفرج",
    u"القاهرة.مدينة 15مايو",
    u"القاهرة.بولاق",
    u"القاهرة.مصر القديمة",
    u"القاهرة.منشأة ناصر",
    u"القاهرة.وسط القاهرة",
    u"القاهرة.غرب مدينة نصر",
    u"القاهرة.مصر الجديدة",
    u"القاهرة.مدينة القاهرة الجديدة",
    u"القاهرة.مدينة بدر",
    u"القاهرة.مدينة الأمل",
    u"القاهرة.مدينة الشروق",
    u"القاهرة.باب الشعرية",
    u"القاهرة.التبين",
    u"القاهرة.النزهة",
    u"القاهرة.الزاوية الحمراء",
    u"القاهرة.الزيتون",
    u"القاهرة.الخليفة والمقطم",
    u"القاهرة.الوايلي",
    u"القاهرة.البساتين و دار السلام",
    u"القاهرة.الساحل",
    u"القاهرة.شرق مدينة نصر",
    u"القاهرة.السيدة زينب",
    u"القاهرة.الموسكي",
    u"القاهرة.السلام",
    u"القاهرة.المعادي",
    u"القاهرة.المرج",
    u"القاهرة.المطرية",
    u"القاهرة.الشرابية",
    // 157
    u"الفيوم.ابشواى",
    u"الفيوم.إطسا",
    u"الفيوم.الفيوم ",
    u"الفيوم.طامية",
    u"الفيوم.سنورس",
    u"الفيوم.مدينة الفيوم الجديدة",
    u"الفيوم.يوسف الصديق",
    // 164
    u"الغربية.قطور ",
    u"الغربية.السنطة",
    u"الغربية.المحلة الكبرى",
    u"الغربية.بسيون",
    u"الغربية.زفتى",
    u"الغربية.طنطا",
    u"الغربية.كفر الزيات",
    u"الغربية.سمنود ",
    // 172
    u"الشرقية.مدينة عشرة رمضان",
    u"الشرقية.ههيا",
    u"الشرقية.أبو حماد",
    u"الشرقية.القنايات",
    u"الشرقية.أبو كبير",
    u"الشرقية.القرين",
    u"الشرقية.الزقازيق ",
    u"الشرقية.الحسينية",
    u"الشرقية.الصالحية",
    u"الشرقية.الإبراهيمية",
    u"الشرقية.أولاد صقر",
    u"الشرقية.ديرب نجم",
    u"الشرقية.بلبيس",
    u"الشرقية.مشتول السوق",
    u"الشرقية.مدينة الصالحية الجديدة",
    u"الشرقية.فاقوس",
    u"الشرقية.كفر صقر",
    u"الشرقية.منيا القمح",
    // 190
    u"السويس.حي الأربعين",
    u"السويس.حي الجناين",
    u"السويس.حي السويس",
    u"السويس.حي عتاقة",
    u"السويس.حي فيصل",
    // 195
    u"الدقهلية.أجا",
    u"الدقهلية.المنصورة",
    u"الدقهلية.المنزلة",
    u"الدقهلية.المطرية",
    u"الدقهلية.الكردي",
    u"الدقهلية.أخطاب",
    u"الدقهلية.الجمالية",
    u"الدقهلية.السنبلاوين",
    u"الدقهلية.طلخا",
    u"الدقهلية.بلقاس",
    u"الدقهلية.تمي الامديد",
    u"الدقهلية.شربين",
    u"الدقهلية.نبروه",
    u"الدقهلية.بني عبيد",
    u"الدقهلية.ميت غمر",
    u"الدقهلية.دكرنس",
    u"الدقهلية.جمصة",
    u"الدقهلية.ميت سلسيل",
    u"الدقهلية.منية النصر",
    // 214
    u"الجيزة.الباويطي",
    u"الجيزة.حى العمرانية",
    u"الجيزة.كفر غطاطي و منشاة البكاري",
    u"الجيزة.منشاة القناطر",
    u"الجيزة.الواحات البحرية",
    u"الجيزة.العياط",
    u"الجيزة.الصف",
    u"الجيزة.كرداسة",
    u"الجيزة.الشيخ زايد",
    u"الجيزة.حى شمال الجيزة",
    u"الجيزة.حى بولاق الدكرور",
    u"الجيزة.أوسيم",
    u"الجيزة.حى الدقي",
    u"الجيزة.حى العجوزة",
    u"الجيزة.الوراق",
    u"الجيزة.حى الهرم",
    u"الجيزة.حى جنوب الجيزة",
    u"الجيزة.الحوامدية",
    u"الجيزة.البدرشين",
    u"الجيزة.6أكتوبر",
    u"الجيزة.امبابة",
    u"الجيزة.أطفيح",
    u"الجيزة.أبو النمرس",
    // 237
    u"البحيرة.كفرالدوار",
    u"البحيرة.أبو المطامير",
    u"البحيرة.وادي النطرون",
    u"البحيرة.المحمودية",
    u"البحيرة.أبو حمص",
    u"البحيرة.إدكو",
    u"البحيرة.إيتاى البارود",
    u"البحيرة.بدر",
    u"البحيرة.شبراخيت",
    u"البحيرة.كوم حماده",
    u"البحيرة.رشيد",
    u"البحيرة.مدينة النوبارية الجديدة",
    u"البحيرة.دمنهور",
    u"البحيرة.حوش عيسى",
    u"البحيرة.الدلنجات",
    u"البحيرة.الرحمانية",
    // 253
    u"البحر الاحمر.الشلاتين",
    u"البحر الاحمر.الغردقة",
    u"البحر الاحمر.القصير",
    u"البحر الاحمر.سفاجا",
    u"البحر الاحمر.خليج السويس",
    u"البحر الاحمر.مرسى علم",
    u"البحر الاحمر.رأس غارب",
    // 260
    u"الاقصر.مدينة طيبة الجديدة",
    u"الاقصر.القرنه",
    u"الاقصر. الأقصر",
    u"الاقصر.الزينية",
    u"الاقصر.الطود",
    u"الاقصر.إسنا",
    u"الاقصر.البياضية",
    u"الاقصر.أرمنت",
    // 268
    u"الاسكندرية.حي الجمرك",
    u"الاسكندرية.حي العامرية",
    u"الاسكندرية.برج العرب",
    u"الاسكندرية.حي غرب",
    u"الاسكندرية.حي المنتزة",
    u"الاسكندرية.حي وسط",
    u"الاسكندرية.حي شرق",
    // 275
    u"اسيوط.القوصية\u00A0",
    u"اسيوط.أبنوب",
    u"اسيوط.مدينة أسيوط الجديدة",
    u"اسيوط.أبو تيج ",
    u"اسيوط.منفلوط",
    u"اسيوط.الفتح",
    u"اسيوط.الغنايم",
    u"اسيوط.البداري",
    u"اسيوط.ساحل سليم",
    u"اسيوط.صدفا ",
    u"اسيوط.أسيوط",
    u"اسيوط.ديروط",
    // 287
    u"اسوان. أبو سمبل",
    u"اسوان.نصر النوبة",
    u"اسوان.السباعية غرب",
    u"اسوان.الرديسية قبلي",
    u"اسوان.مدينة أسوان الجديدة",
    u"اسوان.إدفو",
    u"اسوان.دراو",
    u"اسوان.كلابشة",
    u"اسوان.البصيلية بحري",
    u"اسوان.مدينة توشكا الجديدة",
    u"اسوان.كوم أمبو",
    u"اسوان.\u00A0أسوان",
    // 299
    u"الاسماعيلية.التل الكبير",
    u"الاسماعيلية. الإسماعيلية",
    u"الاسماعيلية.القصاصين",
    u"الاسماعيلية.القنطرة شرق",
    u"الاسماعيلية.القنطرة غرب",
    u"الاسماعيلية.فايد",
    u"الاسماعيلية.أبوصوير",
    // 306
    u"القاهرة.العباسية",
    // 307
    u"الاسكندرية.الرمل",
    // 308
    u"اخري.اخري",
};

// One element of a compiled pattern.
struct PatternToken {
    // AnyRun is "*" (any run of characters, even none), AnyOne is "?", Digit is "#" (ASCII 0 to 9
    // only), Class is a "[...]" set and Literal is one character compared exactly, letter case
    // included.
    enum Kind { AnyRun, AnyOne, Digit, Class, Literal } kind;
    // The character of a Literal token; left empty for the other kinds.
    QChar ch;

    explicit PatternToken(Kind k, QChar c = {}) : kind(k), ch(c) {}
    // Set for a "[!...]" class: a character then matches when it lies outside every range.
    bool negate = false;
    // The inclusive ranges of a Class; a lone character is stored as a range from itself to
    // itself.
    std::vector<std::pair<QChar, QChar>> ranges;

    // Whether one text character is taken by this token. matchTokens handles AnyRun before asking,
    // so that case only falls through to false.
    bool matches(QChar c) const {
        switch (kind) {
        case AnyOne:
            return true;
        case Digit:
            return c >= u'0' && c <= u'9';
        case Literal:
            return c == ch;
        case Class: {
            bool in = false;
            // A character inside any range sets in; comparing it with negate then flips the answer
            // for "[!...]", so "[!0-9]" rejects "5" and takes "a".
            for (const auto& [lo, hi] : ranges)
                if (c >= lo && c <= hi)
                    in = true;
            return in != negate;
        }
        case AnyRun:
            break;
        }
        return false;
    }
};

// Nothing when the pattern is malformed (an unclosed "[" or a range written backwards).
std::optional<std::vector<PatternToken>> compilePattern(const QString& pattern) {
    std::vector<PatternToken> tokens;
    // Reads the pattern left to right, one token per character, except that a bracket class is
    // consumed up to its first "]".
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'*') {
            // Adjacent "*" collapse into one AnyRun, so "a**b" compiles to the same tokens as
            // "a*b" and the matcher never sees two runs in a row.
            if (tokens.empty() || tokens.back().kind != PatternToken::AnyRun)
                tokens.push_back(PatternToken(PatternToken::AnyRun));
        } else if (c == u'?') {
            tokens.push_back(PatternToken(PatternToken::AnyOne));
        } else if (c == u'#') {
            tokens.push_back(PatternToken(PatternToken::Digit));
        } else if (c == u'[') {
            // The first "]" after "[" closes the class, so a "]" can never be one of its members.
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0)
                return std::nullopt;
            QString body = pattern.mid(i + 1, close - i - 1);
            // Jumps to the closing bracket; the loop's ++i then resumes after it.
            i = close;
            // "[]" stands for no character at all.
            if (body.isEmpty())
                continue;
            PatternToken t(PatternToken::Class);
            // A "!" starts negation only when something follows it, so "[!]" is a class holding
            // "!" itself.
            if (body.size() > 1 && body.at(0) == u'!') {
                t.negate = true;
                body.remove(0, 1);
            }
            for (qsizetype k = 0; k < body.size(); ++k) {
                // x-y becomes a range only when a character follows the dash; a trailing dash, as
                // in "[a-]", is a member on its own.
                if (k + 2 < body.size() && body.at(k + 1) == u'-') {
                    // A backwards range such as "[z-a]" makes the whole pattern malformed, not an
                    // empty set.
                    if (body.at(k) > body.at(k + 2))
                        return std::nullopt;
                    t.ranges.emplace_back(body.at(k), body.at(k + 2));
                    k += 2;
                } else {
                    t.ranges.emplace_back(body.at(k), body.at(k));
                }
            }
            tokens.push_back(std::move(t));
        } else {
            tokens.push_back(PatternToken(PatternToken::Literal, c));
        }
    }
    // An empty pattern gives no tokens, which matchTokens accepts only for an empty text.
    return tokens;
}

// Every token but AnyRun takes exactly one character, so a run only ever has to give back characters
// to the last one seen: linear backtracking, no blow-up on long filters full of "*".
bool matchTokens(const QString& text, const std::vector<PatternToken>& tokens) {
    // t and s are the positions in tokens and text; starToken and starText record the last AnyRun
    // seen and where its run currently ends in the text, size_t(-1) meaning none seen yet.
    size_t t = 0;
    qsizetype s = 0;
    size_t starToken = size_t(-1);
    qsizetype starText = 0;
    while (s < text.size()) {
        // Reaching a "*" records it and first lets it take nothing.
        if (t < tokens.size() && tokens[t].kind == PatternToken::AnyRun) {
            starToken = t++;
            starText = s;
        } else if (t < tokens.size() && tokens[t].matches(text.at(s))) {
            ++t;
            ++s;
        } else if (starToken != size_t(-1)) {
            t = starToken + 1;
            s = ++starText;
        } else {
            return false;
        }
    }
    // Once the text is used up only trailing "*" may remain, since each can take an empty run; any
    // other token left means the text was too short.
    while (t < tokens.size() && tokens[t].kind == PatternToken::AnyRun)
        ++t;
    return t == tokens.size();
}

} // namespace

// The list indexed from 1; index 0 holds an empty QString.
const std::array<QString, 309>& AddressList() {
    // Built by a static local initialiser, which C++ runs once even when the first calls come at
    // the same time.
    static const std::array<QString, 309> list = [] {
        std::array<QString, 309> entries;
        // Table entry i goes to slot i + 1, so the table's first entry is AddressList()[1] and its
        // last is [308].
        for (int i = 0; i < 308; ++i)
            entries[size_t(i) + 1] = QString::fromUtf16(kEntries[i]);
        return entries;
    }();
    return list;
}

QStringList AddressesContaining(const QString& filter) {
    const std::array<QString, 309>& all = AddressList();
    QStringList found;
    // An empty filter lists all 308 entries without compiling a pattern.
    if (filter.isEmpty()) {
        for (size_t i = 1; i < all.size(); ++i)
            found << all[i];
    } else if (const auto tokens = compilePattern(QLatin1Char('*') + filter + QLatin1Char('*'))) {
        for (size_t i = 1; i < all.size(); ++i)
            if (matchTokens(all[i], *tokens))
                found << all[i];
    }
    return found;
}

// Returns 1 when text equals an entry exactly, 2 when an entry holds it ignoring letter case, 0
// otherwise.
qint16 FindAddress(const QString& text) {
    const std::array<QString, 309>& all = AddressList();
    // The first entry that either equals or holds the text decides, so a partial hit in an earlier
    // entry returns 2 even when a later entry equals the text; an empty text is held by the first
    // entry and returns 2.
    for (size_t i = 1; i < all.size(); ++i) {
        // Exact comparison: any blank or no-break space inside an entry must be given the same
        // way.
        if (text == all[i])
            return 1;
        if (all[i].contains(text, Qt::CaseInsensitive))
            return 2;
    }
    // No entry equals or holds the text.
    return 0;
}

} // namespace darvel
