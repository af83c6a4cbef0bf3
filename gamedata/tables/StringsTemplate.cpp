/*
 * Builds the text table in two passes. The first turns each caption into a row with just its
 * Chinese and English columns filled. The second fills three reminder rows side by side, one
 * language per step, through arrays of pointers to their columns. Those rows are complete before
 * they are moved to the end of the table, so the captions keep their listed order and the
 * reminders come last.
 */
#include "gamedata/tables/StringsTemplate.h"

#include <array>

namespace {

// One caption, held as pointers to string literals so that the whole table can be a compile-time
// constant. None may be null, because BuildRows makes a std::string from each.
struct Caption {
    const char* key;
    const char* zh;
    const char* en;
};

// Interface captions and the couple's dialogue lines, in table order.
constexpr Caption kCaptions[] = {
    {"ui_guide_01", "按住并拖动来瞄准", "Hold and drag to aim"},
    {"ui_guide_02", "松手即可投掷", "Release to throw"},
    {"ui_guide_03", "击中目标赢得爱心！", "Hit the target to win love!"},
    {"ui_loading", "加载中...", "Loading..."},
    {"ui_success", "成功", "SUCCESS"},
    {"ui_next", "下一关", "NEXT"},
    {"ui_tapToStart", "点击开始", "TAP TO START"},
    {"ui_error_1", "网络故障，请检查网络。", "Internet connection lost, please check it out and try again."},
    {"ui_error_2", "广告未就绪，请几秒后重试。", "Ads are not ready yet. Please try again in a few seconds."},
    {"ui_error_3", "视频未播放完毕。", "The video is not finished playing."},
    {"ui_level", "关卡 {0}", "关卡{0}"},
    {"setting_main", "设置", "SETTINGS"},
    {"setting_debug", "调试", "DEBUG"},
    {"setting_speed", "速度", "SPEED"},
    {"setting_selectLevel", "选择关卡", "SELECT LEVEL"},
    {"setting_noAds", "去广告", "NO ADS"},
    {"100100", "昨晚我喝太多了……", "I drunk too much last night..."},
    {"100101", "那今天让我来照顾你吧。", "Then let me take care of you today."},
    {"100200", "你穿这身真好看！", "You look amazing in that outfit!"},
    {"100300", "我们一起去旅行吧！", "Let's go on a trip together!"},
    {"100400", "我总算及时赶到了！", "I made it just in time!"},
    {"100401", "我等了你一整天。", "I've been waiting for you all day."},
    {"100402", "别再让我等了！", "Never make me wait again!"},
    {"100500", "愿意和我跳支舞吗？", "Will you dance with me?"},
    {"100501", "只要你别踩我的脚！", "Only if you don't step on my feet!"},
    {"100600", "看，我给你买了花。", "Look, I bought you flowers."},
    {"100601", "好漂亮呀！", "They're beautiful!"},
    {"100602", "没有你漂亮。", "Not as beautiful as you."},
    {"100700", "你饿了吗？", "Are you hungry?"},
    {"100701", "饿坏了！我们去吃披萨吧。", "Starving! Let's get pizza."},
    {"100702", "那就吃披萨！", "Pizza it is!"},
    {"100800", "我每天都更爱你一点。", "I love you more every day."},
    {"100900", "我们来自拍吧！", "Let's take a selfie!"},
    {"101000", "想我了吗？", "Did you miss me?"},
    {"101001", "每一秒都在想。", "Every single second."},
    {"101002", "骗人！不过我喜欢。", "Liar! But I like it."},
    {"101100", "我们要去哪儿？", "Where are we going?"},
    {"101101", "这是个惊喜！", "It's a surprise!"},
    {"101102", "我讨厌惊喜……", "I hate surprises..."},
    {"101103", "这个你一定会喜欢。", "You'll love this one."},
    {"101200", "周年纪念日快乐！", "Happy anniversary!"},
    {"101201", "你居然记得！", "You remembered!"},
    {"101202", "我怎么会忘呢？", "How could I forget?"},
    {"101203", "那我的礼物呢？", "Then where is my gift?"},
    {"101300", "下雨了！", "It's raining!"},
    {"101301", "到我的伞下来。", "Come under my umbrella."},
    {"101302", "你真贴心。", "You're so sweet."},
    {"101303", "只对你这样。", "Only for you."},
    {"101400", "我们一起做到了！", "We did it together!"},
    {"101500", "你是我的英雄！", "You are my hero!"},
    {"101600", "我们再也不要吵架了。", "Let's never fight again."},
    {"101700", "今天是最棒的一天！", "This is the best day ever!"},
    {"102000", "嫁给我好吗？", "Marry me?"},
    {"102001", "我愿意，一千个愿意！", "Yes, a thousand times yes!"},
    {"102100", "我们回家吧。", "Let's go home."},
    {"102200", "我真为你骄傲！", "I'm so proud of you!"},
    {"102300", "牵着我的手。", "Hold my hand."},
    {"102600", "你让我好开心。", "You make me so happy."},
    {"103000", "该吃冰淇淋啦！", "Time for ice cream!"},
    {"103300", "今天我感觉好轻盈！", "I feel so light today!"},
    {"103301", "跑了这么多总算没白跑！", "All that running paid off!"},
    {"103400", "我们来庆祝吧！", "Let's celebrate!"},
    {"105600", "无论天堂还是地狱，我都陪着你。", "Heaven or hell, I'm with you."},
    {"105700", "真刺激！", "What a ride!"},
    {"105601", "说好了？", "Promise?"},
    {"105800", "我需要睡一会儿。", "I need a nap."},
    {"106200", "快看星星！", "Look at the stars!"},
    {"107000", "下一关见！", "See you in the next level!"},
};

// The return reminders of one language: the first-day text, the third-day text and the
// fourth-day text.
struct Reminders {
    // Appears only as the first part of the "nextday" text; it has no row of its own.
    const char* firstDay;
    // Used twice, as the middle part of "nextday" and as the whole text of "thirdday", so an edit
    // changes both rows.
    const char* thirdDay;
    const char* fourthDay;
};

// In column order: zh, en, cht, jp, kr, fr, de, ru, vi, it, br (ar stays empty).
constexpr std::array<Reminders, 11> kReminders = {{
    {"新的一天，新的挑战！😄你还在等待什么？😄 每周都有新关卡，不要错过哟",
     "朋友😄，来游戏中获得乐趣吧！😄每周都有新关卡，不要错过哟",
     "繁忙的一天结束了😄，来游戏放松一下吧！😄每周都有新关卡，不要错过哟"},
    {"A brand new day with brand new challenges!😄 What are you waiting for? New levels every week, don't miss any!😄",
     "Hey mate!😄 Come have some fun now!😄New levels every week, don't miss any!",
     "What a busy day!😄 Come on play and relax now!😄New levels every week, don't miss any!"},
    {"新的一天，新的挑戰！😄你還在等什麼？😄 每週都有新關卡，不要錯過喲",
     "朋友😄，來遊戲中獲得樂趣吧！😄每週都有新關卡，不要錯過喲",
     "忙碌的一天結束了😄，來遊戲放鬆一下吧！😄每週都有新關卡，不要錯過喲"},
    {"新しい一日、新しいチャレンジ！😄 何を待っているの？毎週新しいレベルが登場、お見逃しなく！😄",
     "やあ！😄 今すぐ遊びに来てね！😄毎週新しいレベルが登場、お見逃しなく！",
     "忙しい一日だったね！😄 遊んでリラックスしよう！😄毎週新しいレベルが登場、お見逃しなく！"},
    {"새로운 하루, 새로운 도전!😄 무엇을 기다리고 있나요? 매주 새로운 레벨, 놓치지 마세요!😄",
     "안녕 친구!😄 지금 와서 즐겨요!😄매주 새로운 레벨, 놓치지 마세요!",
     "정말 바쁜 하루였죠!😄 이제 게임하며 쉬어요!😄매주 새로운 레벨, 놓치지 마세요!"},
    {"Un nouveau jour, de nouveaux défis !😄 Qu'attends-tu ? De nouveaux niveaux chaque semaine, n'en manque aucun !😄",
     "Salut l'ami !😄 Viens t'amuser maintenant !😄De nouveaux niveaux chaque semaine, n'en manque aucun !",
     "Quelle journée chargée !😄 Viens jouer et te détendre !😄De nouveaux niveaux chaque semaine, n'en manque aucun !"},
    {"Ein neuer Tag mit neuen Herausforderungen!😄 Worauf wartest du? Jede Woche neue Level, verpasse keines!😄",
     "Hey du!😄 Komm und hab jetzt Spaß!😄Jede Woche neue Level, verpasse keines!",
     "Was für ein anstrengender Tag!😄 Komm spielen und entspann dich!😄Jede Woche neue Level, verpasse keines!"},
    {"Новый день — новые испытания!😄 Чего же ты ждёшь? Новые уровни каждую неделю, не пропусти!😄",
     "Привет, друг!😄 Заходи повеселиться!😄Новые уровни каждую неделю, не пропусти!",
     "Какой насыщенный день!😄 Заходи поиграть и отдохнуть!😄Новые уровни каждую неделю, не пропусти!"},
    {"Một ngày mới với những thử thách mới!😄 Bạn còn chờ gì nữa? Màn chơi mới mỗi tuần, đừng bỏ lỡ!😄",
     "Chào bạn!😄 Vào chơi cho vui nào!😄Màn chơi mới mỗi tuần, đừng bỏ lỡ!",
     "Một ngày thật bận rộn!😄 Vào chơi và thư giãn nào!😄Màn chơi mới mỗi tuần, đừng bỏ lỡ!"},
    {"Un nuovo giorno con nuove sfide!😄 Cosa aspetti? Nuovi livelli ogni settimana, non perderne nessuno!😄",
     "Ciao amico!😄 Vieni a divertirti adesso!😄Nuovi livelli ogni settimana, non perderne nessuno!",
     "Che giornata impegnativa!😄 Vieni a giocare e rilassati!😄Nuovi livelli ogni settimana, non perderne nessuno!"},
    {"Um novo dia com novos desafios!😄 O que você está esperando? Novas fases toda semana, não perca nenhuma!😄",
     "Ei, amigo!😄 Venha se divertir agora!😄Novas fases toda semana, não perca nenhuma!",
     "Que dia corrido!😄 Venha jogar e relaxar agora!😄Novas fases toda semana, não perca nenhuma!"},
}};

// The translated columns of a row, in declaration order from text_zh to text_br.
std::array<std::string*, 11> Columns(StringsTemplate& row) {
    // The position here is the only link between a reminder and its language: index 3 is text_jp
    // and must match the fourth entry of kReminders. Swapping two entries in one list alone would
    // compile and show the wrong language. The pointers lead into the caller's row, so they are
    // valid only while that object stays in place.
    return {&row.text_zh, &row.text_en, &row.text_cht, &row.text_jp, &row.text_kr, &row.text_fr,
            &row.text_de, &row.text_ru, &row.text_vi,  &row.text_it, &row.text_br};
}

}  // namespace

void StringsTemplate::BuildRows(std::vector<StringsTemplate>& rows) {
    // The 3 stands for the reminder rows added after the captions. This is only capacity: a wrong
    // count would cost a reallocation, not a row.
    rows.reserve(std::size(kCaptions) + 3);
    for (const Caption& caption : kCaptions) {
        StringsTemplate row;
        // The assignments copy the literals into strings the row owns. Markers such as {0} are
        // copied unchanged, and the columns not set here stay empty.
        row.key = caption.key;
        row.text_zh = caption.zh;
        row.text_en = caption.en;
        rows.push_back(std::move(row));
    }

    // "nextday" offers all three reminders, joined by "|||", for a random pick.
    StringsTemplate nextDay, thirdDay, fourthDay;
    nextDay.key = "nextday";
    thirdDay.key = "thirdday";
    fourthDay.key = "fourthday";
    // These point into the three local rows, not into the vector, so growth of the vector can't
    // invalidate them.
    auto nextColumns = Columns(nextDay);
    auto thirdColumns = Columns(thirdDay);
    auto fourthColumns = Columns(fourthDay);
    // Each step writes one language into all three rows. At i = 1 the English texts go to text_en
    // of "nextday", "thirdday" and "fourthday". Both lists hold 11 entries, so the one index fits
    // them all.
    for (std::size_t i = 0; i < kReminders.size(); ++i) {
        // The first text is made a std::string because two plain character pointers can't be
        // added. The result has exactly three parts only as long as no reminder contains "|||"
        // itself.
        const Reminders& r = kReminders[i];
        *nextColumns[i] = std::string(r.firstDay) + "|||" + r.thirdDay + "|||" + r.fourthDay;
        *thirdColumns[i] = r.thirdDay;
        *fourthColumns[i] = r.fourthDay;
    }
    // Moving has to wait until the loop is done: the column pointers still refer to these locals,
    // and a later write through them would not reach the rows in the table.
    rows.push_back(std::move(nextDay));
    rows.push_back(std::move(thirdDay));
    rows.push_back(std::move(fourthDay));
}
