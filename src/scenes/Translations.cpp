#include "scenes/Translations.h"

#include <string>

#include "platform/core/GameObject.h"
#include "presentation/translateLanguages.h"

namespace hr {
namespace {

// "*" breaks a line in a translation.
constexpr Translation kTable[] = {
    {"TAP TO START", "НАЖМИ, ЧТОБЫ НАЧАТЬ", "انقر للبدء", "TOUCHE POUR COMMENCER", "CHẠM ĐỂ BẮT ĐẦU",
     "TOQUE PARA COMEÇAR"},
    {"Drag to steer your leader\nand gather the biggest herd!",
     "Веди вожака пальцем*и собери самое большое стадо!", "اسحب لتوجيه قائدك*واجمع أكبر قطيع!",
     "Glisse pour guider ton chef*et rassemble le plus grand troupeau !",
     "Kéo để dẫn thủ lĩnh*và gom đàn lớn nhất!", "Arraste para guiar seu líder*e junte o maior rebanho!"},
    {"HALF TIME IN", "ПЕРЕРЫВ ЧЕРЕЗ", "الاستراحة بعد", "MI-TEMPS DANS", "NGHỈ GIỮA HIỆP SAU", "INTERVALO EM"},
    {"HALF TIME", "ПЕРЕРЫВ", "استراحة", "MI-TEMPS", "NGHỈ GIỮA HIỆP", "INTERVALO"},
    {"Tap to continue", "Нажми, чтобы продолжить", "انقر للمتابعة", "Touche pour continuer",
     "Chạm để tiếp tục", "Toque para continuar"},
    {"+20 PETS!", "+20 ПИТОМЦЕВ!", "+20 حيوانًا!", "+20 ANIMAUX !", "+20 THÚ CƯNG!", "+20 BICHINHOS!"},
    {"Watch a video and start\nthe second half bigger", "Посмотри видео и начни*второй тайм с большим стадом",
     "شاهد فيديو وابدأ*الشوط الثاني بقطيع أكبر",
     "Regarde une vidéo et commence*la seconde mi-temps plus fort",
     "Xem video và bắt đầu*hiệp hai với đàn lớn hơn", "Assista a um vídeo e comece*o segundo tempo maior"},
    {"WATCH  +20", "СМОТРЕТЬ  +20", "شاهد  +20", "REGARDER  +20", "XEM  +20", "ASSISTIR  +20"},
    {"No, thanks", "Нет, спасибо", "لا، شكرًا", "Non, merci", "Không, cảm ơn", "Não, obrigado"},
    {"EXTRA TIME?", "ДОП. ВРЕМЯ?", "وقت إضافي؟", "PROLONGATION ?", "THÊM GIỜ?", "TEMPO EXTRA?"},
    {"MATCH OVER", "МАТЧ ОКОНЧЕН", "انتهت المباراة", "FIN DU MATCH", "HẾT TRẬN", "FIM DE JOGO"},
    {"YOUR PLACE", "ТВОЁ МЕСТО", "مركزك", "TA PLACE", "HẠNG CỦA BẠN", "SUA POSIÇÃO"},
    {"x2  GOLD", "x2  ЗОЛОТО", "x2  ذهب", "x2  OR", "x2  VÀNG", "x2  OURO"},
    {"MENU", "МЕНЮ", "القائمة", "MENU", "MENU", "MENU"},
};

}  // namespace

const Translation* findTranslation(std::string_view text) {
    for (const Translation& t : kTable)
        if (t.english == text) return &t;
    return nullptr;
}

void addTranslations(GameObject& textObject, std::string_view text, bool canvas) {
    const Translation* t = findTranslation(text);
    if (!t) return;
    auto& tr = textObject.add<translateLanguages>();
    tr.rus = t->rus;
    tr.Oman = t->Oman;
    tr.France = t->France;
    tr.Vietnam = t->Vietnam;
    tr.Brazil = t->Brazil;
    tr.canvass = canvas;
}

}  // namespace hr
