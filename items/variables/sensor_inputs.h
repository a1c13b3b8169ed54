// What the variables of the two sensor inputs and their working copies share: the sensor types,
// the connections and the choice of units by sensor type, spliced into a variable with Joined.
#pragma once

#include <string_view>

#include "items/catalogue/variables.h"
#include "items/variables/joined.h"
#include "items/variables/sensor_units.h"

namespace items::vars {

inline constexpr std::string_view kBothSensorsType = "sensor_bothsame_type";

inline constexpr std::string_view kSensorTypeHelp = "|en|Sensor Type- Kind of sensor connected at this time.";
inline constexpr std::string_view kConnectionHelp =
    "Sensor Connection- Technique used to connect the sensor to the Field Device.(Number of wires or Connections).";

// The sensor types a user can choose, grouped by kind but stored in this order: 0 ohms, 1 to 16
// resistance thermometers (8 characterised by its own coefficients), 128 millivolts, 129 to 143
// thermocouples. 250, not used, is only for the inputs themselves.
inline constexpr Op kSensorTypes[] = {
    Entry(14, "|en|PT50, a=391"),
    Entry(1, "PT100, a=385|fr|Pt100, a=385|de|Pt100, a=385|kt|.b.PT100, a=385.e."),
    Entry(15, "|en|PT100, a=391"),
    Entry(2, "|en|PT100, a=3916"),
    Entry(3, "PT200, a=385|fr|Pt200, a=385|de|Pt200, a=385|kt|.b.PT200, a=385.e."),
    Entry(16, "|en|PT200, a=3916"),
    Entry(4, "PT500, a=385|fr|Pt500, a=385|de|Pt500, a=385|kt|.b.PT500, a=385.e."),
    Entry(5, "Ni120|de|Ni120|kt|.b.Ni120.e."),
    Entry(6, "|en|Cu 10"),
    Entry(10, "|en|Cu 50, a=426"),
    Entry(11, "|en|Cu 50, a=428"),
    Entry(12, "|en|Cu 100, a=426"),
    Entry(13, "|en|Cu 100, a=428"),
    Entry(7, "|en|PT1000, a=385"),
    Entry(8, "|en|Cal VanDusen"),
    Entry(0, "Ohms|fr|Ohms|de|Ohm|kt|o-mu"),
    Entry(128, "Millivolts|fr|Millivolts|de|Millivolt|kt|miriboruto"),
    Entry(129, "|en|T/C type B"),
    Entry(130, "|en|T/C type E"),
    Entry(131, "|en|T/C type J"),
    Entry(132, "|en|T/C type K"),
    Entry(133, "|en|T/C type N"),
    Entry(134, "|en|T/C type R"),
    Entry(135, "|en|T/C type S"),
    Entry(136, "|en|T/C type T"),
    Entry(137, "|en|T/C type DIN L"),
    Entry(140, "|en|T/C type DIN U"),
    Entry(141, "|en|T/C type W5Re26"),
    Entry(143, "|en|T/C type GOST L"),
};
inline constexpr Op kInputNotUsed = Entry(250, "|en|Not Used");

inline constexpr Op kTwoWire = Entry(2, "2 Wire|fr|2 fils|de|Zwei-Leiter|kt|2sennsiki");
inline constexpr Op kThreeWire = Entry(3, "3 Wire|fr|3 fils|de|Drei-Leiter|kt|3sennsiki");
inline constexpr Op kFourWire = Entry(4, "4 Wire|fr|4 fils|de|Vier-Leiter|kt|4sennsiki");

// Four wires only while sensor 2 is not used: its input takes the wires then.
inline constexpr CondNode kSensor2NotUsed[] = {Is(kSensor2Type, Cmp::EQ, 250)};

}  // namespace items::vars
