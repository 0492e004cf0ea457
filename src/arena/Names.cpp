/*
 * Picks one nickname, writes it into the Controll on the same object and then removes itself. The
 * list is one literal, cut at its commas on first use and shared by every later pick. Awake makes
 * two draws from the world's random generator: the first chooses between list and generated name,
 * the second chooses the entry or the number. Adding or dropping a draw would shift the results of
 * whatever uses that generator afterwards.
 */
#include "arena/Names.h"

#include "arena/Controll.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {
namespace {

// One text, split on "," and used untrimmed: the leading space and the two empty entries are meant.
constexpr std::string_view kNicknames =
    "HayRider,BarnBuster,MudHopper,PorkChopz,Player7,GooseLoose,TurboLamb,CornDog77,OinkMaster,"
    "FluffStorm,QuackAttack,Big Moo,Moolander,HerdNerd,PigPilot,Schäfchen,SheepDash,Baahzooka,"
    "Player2048,Cowabungle,Hoofbeat,RoosterRush,ChickPeaKid,FarmZoomer,Tractorade,SiloSurfer,"
    "Pitchforky,Scarecrowd,Player315,Haystackz,BaleBreaker,Lazy Ewe,Sprouty,TurnipTom,CarrotTop9,"
    "Radishy,PumpkinPow,BeetBoxer,Ñandú,Cabbagio,Leekster,Player61,Oatmeal42,Barleymo,WheatWhiz,"
    "RyeGuy,Milkshakez,ButterCup3,CheddarBob,Player9001,Goatee,GoatRodeo,KidGoat,Llamarama,"
    "AlpacaPunch,,DuckyDoo,Ganderer,HenPecker,Mr Waddles,EggSprint,Yolko,Omeletto,Player4455,"
    "Featherly,Pluckster,Snouty,Trufflehog,Ягнёнок,Hogwash99,Piglet4u,Hamlet00,Crispo,Trotter,"
    "Player123,Curlytail,Lambo,Ramjam,Ewenique,Shearling,Woolfie, Sunny,Fleecy,Bleater,Mutton,"
    "Heiferly,Player80808,Calfy,Steerclear,Bullrush,Hay Now,Moozart,Udderly,Cudchewer,Grazer,"
    "Pasturize,Meadowlark,★Moo★,Fencejumper,Player5,Gatecrashr,Stampedo,Rushhour,Speedyhoof,"
    "Dashling,Zipzap,Zoomzy,Player777,Vroomer,Swooshy,Pig Pen Pal,Blitzy,Rocketpig,Jetgoose,"
    "Nitrolamb,Boostcow,Player31337,Kwikfeet,Scurry,Scamper,Baa♪Baa,Skedaddle,Hurryup,Bolter,"
    "Flashfarm,Pronto,Player2525,Hopscot,Bunnyhop,Carrotchomp,Nibbles,Munchy,Old Barn,Crumbly,"
    "Snackrat,Gobbler,Player48,Chomper,Nomnomz,Grubby,Feedbag,Troughking,Slopster,Çiftçi,"
    "Puddlejump,Splashy,Player6102,Mudpie,Dustdevil,Tumbleweed,Prairiedog,Coyotee,Foxtrotter,"
    "Badgerly,Goat Mode,Molehill,Gopherit,Player19,Weaselwise,Ferretfast,Otterly,Beaverbop,"
    "Raccoonie,Skunkfunk,,Possumpal,Hedgehug,Owlnight,Player3030,Crowbar,Magpiez,Sparrowz,"
    "Robinhoodie,Kuh♥,Bluejay77,Wrenegade,Finchy,Starlingo,Player88,Pigeonhole,Doveling,"
    "Swallowtail,Cow Pie,Herdsman,Shepherdo,Wranglo,Lassoloop,Player404,Rodeoclown,Bucketboy,"
    "Spurzy,Saddlesore,Cowpoke,Drover,Ranchero,Player12345,Homestead,Farmhand,Plowboy,Harrow,"
    "Ovečka,Seedling,Sprocket,Windmill,Player650,Waterwheel,Greenacre,Orchardo,Appleseed,"
    "Lil Lamb,Pearshaped,Plumjam,Cherrypit,Player2,Berrybash,Grapevine,Melonhead,Squashbuck,"
    "Zucchinix,Peapod,Player7070,Beanstalk,Tomatoz,Spudnik,Tatertot,Onionring,Garlicky,"
    "Parsnippy,Player999,Kaleidoscow,Broccolo,Cornhusk,Popcornpig,Haymaker,Strawhat,Sunbonnet,"
    "Player1500,Overalls,Wellyboot,Muckraker,Barnowl,Henhouse,Coopkeeper,Player86";

constexpr int kGeneratedOneIn = 5;  // one name in five is "Player" and a number
// Drawn numbers run from 1131 to 98339, which gives names of four or five digits.
constexpr int kGeneratedMin = 1131;
constexpr int kGeneratedEnd = 98340;  // excluded

// Cuts at each comma and keeps what lies between: "a,,b" gives "a", "" and "b". Text without a
// comma comes back as one entry, even when empty, so the result has at least one element and the
// index draw in Awake has a valid range. In UTF-8 the comma's byte never occurs inside a longer
// character, so accented names stay whole.
std::vector<std::string> splitKeepingEmpty(std::string_view text) {
    std::vector<std::string> out;
    size_t begin = 0;
    while (true) {
        size_t comma = text.find(',', begin);
        if (comma == std::string_view::npos) {
            // The last entry has no comma after it and is taken up to the end of the text.
            out.emplace_back(text.substr(begin));
            return out;
        }
        out.emplace_back(text.substr(begin, comma - begin));
        begin = comma + 1;
    }
}

}  // namespace

std::string_view Names::nicknameText() { return kNicknames; }

// The static is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& Names::nicknames() {
    static const std::vector<std::string> list = splitKeepingEmpty(kNicknames);
    return list;
}

void Names::Awake() {
    Random& rng = world().random();
    // Draws 0 to 4; only 0 leads to a generated name.
    const bool fromList = rng.range(0, kGeneratedOneIn - 1) != 0;
    std::string chosen;
    if (fromList) {
        const auto& list = nicknames();
        // The upper bound of range is inclusive, hence the -1. An empty entry is as likely as any
        // other, so chosen may be empty here.
        chosen = list[static_cast<size_t>(rng.range(0, static_cast<int>(list.size()) - 1))];
    } else {
        chosen = "Player" + std::to_string(rng.rangeExclusive(kGeneratedMin, kGeneratedEnd));
    }
    // On an object without a Controll the name is dropped, and the component still goes away.
    if (auto* leader = gameObject().get<Controll>()) leader->names = chosen;
    destroySelf();
}

}  // namespace hr
