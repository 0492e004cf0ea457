/*
 * Holds the game's interface texts as a constant table and attaches translations to text objects.
 * A row begins with the English text, which serves as the key, followed by Russian, Arabic,
 * French, Vietnamese and Portuguese. A caller hands over an object and its English text. The text
 * is looked up in the table, and on a match the object gets a translateLanguages component filled
 * from that row. The table is never changed at run time, so lookups share no mutable state and can
 * come in any order.
 */
#include "scenes/Translations.h"

#include <string>

#include "platform/core/GameObject.h"
#include "presentation/translateLanguages.h"

namespace hr {
namespace {

// "*" breaks a line in a translation.
constexpr Translation kTable[] = {
    {"TAP TO START", "НАЖМИ НА ЭКРАН", "انقر للبدء", "TOUCHE L'ÉCRAN", "CHẠM ĐỂ CHƠI", "TOQUE NA TELA"},
    {"Drag to steer your leader\nand gather the biggest herd!",
     "Веди вожака пальцем*и собери самое большое стадо!", "اسحب لتوجيه قائدك*واجمع أكبر قطيع!",
     "Glisse pour guider ton chef*et rassemble le plus grand troupeau !",
     "Kéo để dẫn thủ lĩnh*và gom đàn lớn nhất!", "Arraste para guiar seu líder*e junte o maior rebanho!"},
    {"HALF TIME IN", "ПЕРЕРЫВ ЧЕРЕЗ", "الاستراحة بعد", "MI-TEMPS DANS", "NGHỈ GIỮA HIỆP SAU", "INTERVALO EM"},
    {"HALF TIME", "ПЕРЕРЫВ", "استراحة", "MI-TEMPS", "GIẢI LAO", "INTERVALO"},
    {"Tap to continue", "Нажми, чтобы продолжить", "انقر للمتابعة", "Touche pour continuer",
     "Chạm để tiếp tục", "Toque para continuar"},
    {"+20 PETS!", "+20 ЗВЕРЕЙ!", "+20 حيوانًا!", "+20 ANIMAUX", "+20 THÚ!", "+20 BICHOS!"},
    {"Watch a video and start\nthe second half bigger", "Посмотри видео и начни*второй тайм с большим стадом",
     "شاهد فيديو وابدأ*الشوط الثاني بقطيع أكبر",
     "Regarde une vidéo et commence*la seconde mi-temps plus fort",
     "Xem video và bắt đầu*hiệp hai với đàn lớn hơn", "Assista a um vídeo e comece*o segundo tempo maior"},
    {"WATCH  +20", "СМОТРЕТЬ  +20", "شاهد  +20", "REGARDER  +20", "XEM  +20", "ASSISTIR  +20"},
    {"No, thanks", "Нет, спасибо", "لا، شكرًا", "Non, merci", "Không, cảm ơn", "Não, obrigado"},
    {"EXTRA TIME?", "ДОП. ВРЕМЯ?", "وقت إضافي؟", "PROLONGER ?", "THÊM GIỜ?", "TEMPO EXTRA?"},
    {"MATCH OVER", "КОНЕЦ ИГРЫ", "انتهت المباراة", "FIN DU MATCH", "HẾT TRẬN", "FIM DE JOGO"},
    {"YOUR PLACE", "ТВОЁ МЕСТО", "مركزك", "TA PLACE", "HẠNG CỦA BẠN", "SUA POSIÇÃO"},
    {"x2  GOLD", "x2  ЗОЛОТО", "x2  ذهب", "x2  OR", "x2  VÀNG", "x2  OURO"},
    {"MENU", "МЕНЮ", "القائمة", "MENU", "MENU", "MENU"},

    // The menu and the first scene.
    {"+5000 gold", "+5000 золота", "+5000 ذهب", "+5000 or", "+5000 vàng", "+5000 ouro"},
    {"+5000 gold, once", "+5000 золота, один раз", "+5000 ذهب، مرة واحدة", "+5000 or, une fois",
     "+5000 vàng, một lần", "+5000 ouro, uma vez"},
    {"ABSORB", "ПОГЛОЩЕНИЕ", "ابتلاع", "ABSORPTION", "HẤP THỤ", "ABSORVER"},
    {"ACHIEVEMENTS", "ДОСТИЖЕНИЯ", "الإنجازات", "SUCCÈS", "THÀNH TÍCH", "CONQUISTAS"},
    {"AWARDS", "НАГРАДЫ", "الجوائز", "TROPHÉES", "GIẢI THƯỞNG", "PRÊMIOS"},
    {"BEST HERD", "ЛУЧШЕЕ СТАДО", "أفضل قطيع", "RECORD", "ĐÀN LỚN NHẤT", "RECORDE"},
    {"BONUS", "БОНУС", "مكافأة", "BONUS", "THƯỞNG", "BÔNUS"},
    {"BUY", "КУПИТЬ", "شراء", "ACHETER", "MUA", "COMPRAR"},
    {"CHANCE", "ШАНС", "فرصة", "CHANCE", "CƠ HỘI", "CHANCE"},
    {"CHANGE SKIN", "СМЕНИТЬ ОБЛИК", "تغيير المظهر", "CHANGER DE TENUE", "ĐỔI TRANG PHỤC", "TROCAR VISUAL"},
    {"CLAIM", "ЗАБРАТЬ", "استلام", "RÉCUPÉRER", "NHẬN", "RESGATAR"},
    {"Chance of two pets", "Шанс получить двух питомцев", "فرصة الحصول على حيوانين",
     "Chance d'avoir deux animaux", "Cơ hội nhận hai thú cưng", "Chance de dois bichinhos"},
    {"Come back every day!\nTap the green day to claim it.",
     "Возвращайся каждый день!*Нажми на зелёный день, чтобы забрать.",
     "عد كل يوم!*انقر على اليوم الأخضر لاستلامه.",
     "Reviens chaque jour !*Touche le jour vert pour le récupérer.",
     "Hãy quay lại mỗi ngày!*Chạm vào ngày màu xanh để nhận.",
     "Volte todos os dias!*Toque no dia verde para resgatar."},
    {"DAILY REWARDS", "ЕЖЕДНЕВНЫЕ НАГРАДЫ", "المكافآت اليومية", "RÉCOMPENSES DU JOUR",
     "PHẦN THƯỞNG HẰNG NGÀY", "RECOMPENSAS DIÁRIAS"},
    {"DAY 1", "ДЕНЬ 1", "اليوم 1", "JOUR 1", "NGÀY 1", "DIA 1"},
    {"DAY 2", "ДЕНЬ 2", "اليوم 2", "JOUR 2", "NGÀY 2", "DIA 2"},
    {"DAY 3", "ДЕНЬ 3", "اليوم 3", "JOUR 3", "NGÀY 3", "DIA 3"},
    {"DAY 4", "ДЕНЬ 4", "اليوم 4", "JOUR 4", "NGÀY 4", "DIA 4"},
    {"DAY 5", "ДЕНЬ 5", "اليوم 5", "JOUR 5", "NGÀY 5", "DIA 5"},
    {"DAY 6", "ДЕНЬ 6", "اليوم 6", "JOUR 6", "NGÀY 6", "DIA 6"},
    {"DAY 7", "ДЕНЬ 7", "اليوم 7", "JOUR 7", "NGÀY 7", "DIA 7"},
    {"DOUBLE PET", "ДВОЙНОЙ ПИТОМЕЦ", "حيوان مضاعف", "ANIMAL DOUBLE", "THÚ ĐÔI", "BICHO DUPLO"},
    {"Drag to steer your leader.\nEat food and smaller herds\nto grow your crowd.\nKeep away from "
     "farmers\nand bigger herds!\nSpend gold on upgrades and skins.",
     "Веди вожака пальцем.*Ешь еду и стада поменьше,*чтобы твоя толпа росла.*Держись подальше от фермеров*и "
     "стад побольше!*Трать золото на улучшения и облики.",
     "اسحب لتوجيه قائدك.*كُل الطعام والقطعان الأصغر*لتكبر مجموعتك.*ابتعد عن المزارعين*والقطعان الأكبر!*أنفق "
     "الذهب على الترقيات والمظاهر.",
     "Glisse pour guider ton chef.*Mange la nourriture et les petits troupeaux*pour agrandir ta foule.*Évite "
     "les fermiers*et les plus gros troupeaux !*Dépense ton or en améliorations et tenues.",
     "Kéo để dẫn thủ lĩnh.*Ăn thức ăn và các đàn nhỏ hơn*để đàn của bạn lớn lên.*Tránh xa nông dân*và các "
     "đàn lớn hơn!*Dùng vàng để nâng cấp và mua trang phục.",
     "Arraste para guiar seu líder.*Coma comida e rebanhos menores*para aumentar sua turma.*Fique longe dos "
     "fazendeiros*e dos rebanhos maiores!*Gaste ouro em melhorias e visuais."},
    {"ENJOYING IT?", "НРАВИТСЯ?", "هل تستمتع؟", "ÇA TE PLAÎT ?", "BẠN CÓ THÍCH?", "ESTÁ GOSTANDO?"},
    {"FOLLOW US", "ПОДПИШИСЬ", "تابعنا", "SUIS-NOUS", "THEO DÕI CHÚNG TÔI", "SIGA-NOS"},
    {"FOLLOW", "ПОДПИСАТЬСЯ", "متابعة", "SUIVRE", "THEO DÕI", "SEGUIR"},
    {"Free gold for your herd", "Бесплатное золото для стада", "ذهب مجاني لقطيعك",
     "De l'or gratuit pour ton troupeau", "Vàng miễn phí cho đàn của bạn", "Ouro grátis para o seu rebanho"},
    {"GIFT", "ПОДАРОК", "هدية", "CADEAU", "QUÀ", "PRESENTE"},
    {"Gather the biggest herd!", "Собери самое большое стадо!", "اجمع أكبر قطيع!",
     "Rassemble le plus grand troupeau !", "Gom đàn lớn nhất!", "Junte o maior rebanho!"},
    {"Give Herd Rush five stars\nin the store!", "Поставь Herd Rush пять звёзд*в магазине!",
     "امنح Herd Rush خمس نجوم*في المتجر!", "Donne cinq étoiles à Herd Rush*dans la boutique !",
     "Hãy cho Herd Rush năm sao*trên cửa hàng!", "Dê cinco estrelas ao Herd Rush*na loja!"},
    {"Grow your best herd to unlock them", "Вырасти большое стадо, чтобы открыть их",
     "كبّر أفضل قطيع لديك لفتحها", "Agrandis ton troupeau pour les débloquer",
     "Phát triển đàn lớn nhất để mở khóa", "Aumente seu rebanho para desbloqueá-las"},
    {"HOW TO PLAY", "КАК ИГРАТЬ", "طريقة اللعب", "COMMENT JOUER", "CÁCH CHƠI", "COMO JOGAR"},
    {"INFO", "ИНФО", "معلومات", "INFOS", "THÔNG TIN", "INFO"},
    {"JACKPOT", "ДЖЕКПОТ", "الجائزة الكبرى", "JACKPOT", "GIẢI LỚN", "JACKPOT"},
    {"LEVEL", "УРОВЕНЬ", "المستوى", "NIVEAU", "CẤP", "NÍVEL"},
    {"Loading...", "Загрузка...", "جارٍ التحميل...", "Chargement...", "Đang tải...", "Carregando..."},
    {"MORE GOLD", "БОЛЬШЕ ЗОЛОТА", "ذهب أكثر", "PLUS D'OR", "THÊM VÀNG", "MAIS OURO"},
    {"More pets at the start", "Больше питомцев на старте", "حيوانات أكثر في البداية",
     "Plus d'animaux au départ", "Nhiều thú cưng hơn khi bắt đầu", "Mais bichinhos no início"},
    {"NEW SKIN!", "НОВЫЙ ОБЛИК!", "مظهر جديد!", "NOUVELLE TENUE !", "TRANG PHỤC MỚI!", "VISUAL NOVO!"},
    {"NO, THANKS", "НЕТ, СПАСИБО", "لا، شكرًا", "NON, MERCI", "KHÔNG, CẢM ƠN", "NÃO, OBRIGADO"},
    {"NOT NOW", "НЕ СЕЙЧАС", "ليس الآن", "PAS MAINTENANT", "ĐỂ SAU", "AGORA NÃO"},
    {"OUR PHOTOS", "НАШИ ФОТО", "صورنا", "NOS PHOTOS", "ẢNH CỦA CHÚNG TÔI", "NOSSAS FOTOS"},
    {"OUR VIDEOS", "НАШИ ВИДЕО", "فيديوهاتنا", "NOS VIDÉOS", "VIDEO CỦA CHÚNG TÔI", "NOSSOS VÍDEOS"},
    {"PLAY", "ИГРАТЬ", "العب", "JOUER", "CHƠI", "JOGAR"},
    {"PRICE", "ЦЕНА", "السعر", "PRIX", "GIÁ", "PREÇO"},
    {"Pets from a beaten rival", "Питомцы от побеждённого соперника", "حيوانات من منافس مهزوم",
     "Animaux d'un rival battu", "Thú cưng từ đối thủ bị hạ", "Bichinhos de um rival vencido"},
    {"PRIVACY POLICY", "КОНФИДЕНЦИАЛЬНОСТЬ", "سياسة الخصوصية", "CONFIDENTIALITÉ", "CHÍNH SÁCH BẢO MẬT",
     "PRIVACIDADE"},
    {"RATE NOW", "ОЦЕНИТЬ", "قيّم الآن", "NOTER", "ĐÁNH GIÁ", "AVALIAR"},
    {"SHOP", "МАГАЗИН", "المتجر", "BOUTIQUE", "CỬA HÀNG", "LOJA"},
    {"SKIN", "ОБЛИК", "المظهر", "TENUE", "TRANG PHỤC", "VISUAL"},
    {"SKINS", "ОБЛИКИ", "المظاهر", "TENUES", "TRANG PHỤC", "VISUAIS"},
    {"SPEED", "СКОРОСТЬ", "السرعة", "VITESSE", "TỐC ĐỘ", "VELOCIDADE"},
    {"START HERD", "СТАРТОВОЕ СТАДО", "قطيع البداية", "TROUPEAU DE DÉPART", "ĐÀN KHỞI ĐẦU",
     "REBANHO INICIAL"},
    {"Tap to change your name", "Нажми, чтобы сменить имя", "انقر لتغيير اسمك", "Touche pour changer ton nom",
     "Chạm để đổi tên", "Toque para mudar seu nome"},
    {"UPGRADE", "УЛУЧШИТЬ", "ترقية", "AMÉLIORER", "NÂNG CẤP", "MELHORAR"},
    {"UPGRADES", "УЛУЧШЕНИЯ", "الترقيات", "AMÉLIORATIONS", "NÂNG CẤP", "MELHORIAS"},
    {"WATCH A VIDEO", "СМОТРЕТЬ ВИДЕО", "شاهد فيديو", "REGARDER UNE VIDÉO", "XEM VIDEO",
     "ASSISTIR A UM VÍDEO"},
    {"WATCH VIDEO", "СМОТРЕТЬ ВИДЕО", "شاهد الفيديو", "VOIR LA VIDÉO", "XEM VIDEO", "VER VÍDEO"},
    {"WATCH", "СМОТРЕТЬ", "شاهد", "REGARDER", "XEM", "ASSISTIR"},
    {"WEAR", "НАДЕТЬ", "ارتداء", "PORTER", "MẶC", "VESTIR"},
    {"Watch a video and start\nwith 20 extra pets", "Посмотри видео и начни*с 20 дополнительными питомцами",
     "شاهد فيديو وابدأ*مع 20 حيوانًا إضافيًا", "Regarde une vidéo et commence*avec 20 animaux en plus",
     "Xem video và bắt đầu*với thêm 20 thú cưng", "Assista a um vídeo e comece*com 20 bichinhos a mais"},
    {"Win matches, open the daily\ngift, fill the calendar and\nclaim your awards",
     "Побеждай в матчах, открывай*ежедневный подарок, заполняй*календарь и забирай награды",
     "اربح المباريات وافتح الهدية*اليومية واملأ التقويم*واستلم جوائزك",
     "Gagne des matchs, ouvre le cadeau*du jour, remplis le calendrier*et récupère tes trophées",
     "Thắng trận, mở quà*hằng ngày, điền lịch*và nhận giải thưởng",
     "Vença partidas, abra o presente*diário, complete o calendário*e resgate seus prêmios"},
    {"Your leader runs faster", "Твой вожак бегает быстрее", "قائدك يركض أسرع", "Ton chef court plus vite",
     "Thủ lĩnh chạy nhanh hơn", "Seu líder corre mais rápido"},
};

}  // namespace

// Finds the row whose English text equals `text` exactly, by scanning the table from the top.
// Case, spaces, punctuation and line breaks all count: "No, thanks" and "NO, THANKS" are separate
// rows, and "WATCH  +20" is found only with its two spaces. A key of several lines holds "\n",
// although its translations use "*", so the lookup needs the English form with "\n". Numbers are
// plain text too, so a label changed from "+20 PETS!" to "+30 PETS!" needs its own row. The result
// points into the table: it stays valid for the whole run and the caller must not free it.
const Translation* findTranslation(std::string_view text) {
    // The loop variable has to be a reference. The function returns its address, which must be
    // that of the table row itself; a copy made for each pass would be gone by the time the caller
    // used the pointer. The first match ends the scan, so if two rows ever had the same English
    // text, the later one would never be used.
    for (const Translation& t : kTable)
        if (t.english == text) return &t;
    // A null result is the normal answer for a text without a row, so callers have to check for
    // it. "DAY 7" gives a row, while "DAY 8", "Day 7" and an empty text all end up here, since no
    // row has an empty key.
    return nullptr;
}

// Gives `textObject` the translations of `text`, which must be the English wording as it stands in
// the table. The object's own text is neither read nor compared, so the caller has to pass the
// matching string itself. For "DAY 3" the lookup returns that row, a component is added and its
// `France` field receives "JOUR 3". There is no return value to tell whether a row was found.
// Rewording an English label without changing its key in the table therefore drops its
// translations without any error.
void addTranslations(GameObject& textObject, std::string_view text, bool canvas) {
    const Translation* t = findTranslation(text);
    // This check comes before the component is added, so a text without a row, such as a bare
    // number, leaves the object exactly as it was. It also protects the reads through `t` below,
    // which need a real row.
    if (!t) return;
    // `auto&` matters here: the assignments below must reach the component that belongs to the
    // object, and a plain `auto` would fill a local copy instead. Nothing looks for a component
    // from an earlier call, so each call with a listed text performs another add.
    auto& tr = textObject.add<translateLanguages>();
    // The fields are filled only after `add` has returned, so code that runs inside `add` cannot
    // see them yet. The English text is used for the lookup alone and is not handed to the
    // component. A new language needs a further value in the table rows and a further assignment
    // here.
    tr.rus = t->rus;
    tr.Oman = t->Oman;
    tr.France = t->France;
    tr.Vietnam = t->Vietnam;
    tr.Brazil = t->Brazil;
    // The flag is passed on as given and plays no part in the lookup: the same text gets the same
    // five translations whether `canvas` is true or false.
    tr.canvass = canvas;
}

}  // namespace hr
