#include "items/variables/code_tables/table.h"

namespace items::vars {

// How a device variable maps onto its analog output and percent of range.
DD_CODE_TABLE(transfer_function_code, 1, 253,
    Entry(0, "Linear|fr|Lin?aire|de|Linear|kt|rinia", "Linear|fr|Lin?aire|kt|rinia"),
    Entry(1, "Sq root|fr|Racine carr?e|de|Radiziert|kt|sukuwhea ru-to",
          "Square root|fr|Racine carr?e|de|Radiziert|kt|sukuwhea ru-to"),
    Entry(2, "Sq root to 3rd powr|de|Rad:3. Potenz|kt|sukuwhearu-to 3zi kinnzi",
          "Square Root to the Third Power"
          "|fr|Racine carr?e ? la puissance 3"
          "|de|Radiziert zur dritten Potenz"
          "|kt|sukuwhea ru-to 3zi kinnzi"),
    Entry(3, "Sq root to 5th powr|de|Rad:5. Potenz|kt|sukuwhearu-to 5zi kinnzi",
          "Square Root to the Fifth Power"
          "|fr|Racine carr?e ? la puissance 5"
          "|de|Radiziert zur f?nften Potenz"
          "|kt|sukuwhea ru-to 5zi kinnzi"),
    Entry(4, "Spcl curve|fr|Courbe sp?c|de|Sonderkurve|kt|supesyaru ka-bu",
          "Special curve|fr|Courbe sp?ciale|de|Sonderkurve|kt|supesyaru ka-bu"),
    Entry(5, "Square|fr|Carr?|de|Quadrat", "Square"),
    Entry(230, "discrete (switch)", "Discrete (Switch)- binary on/off"),
    Entry(231, "Sq root+ spcl curve|fr|Rac carr?e + cs|de|Radiz.+ Sonderkurve|kt|sukuwhea ru-to + supesyaru ka-bu",
          "Square Root Plus Special Curve"
          "|fr|Racine carr?e plus courbe sp?ciale"
          "|de|Radiziert plus Sonderkurve"
          "|kt|sukuwhea ru-to purasu supesyaru ka-bu"),
    Entry(232, "Sq R to 3rd P+SCurv|fr|R carr?e p 3 + cs|de|Rad:3.Pot.+Sonderk.|kt|3zi kinnzi + supesyaru ka-bu",
          "Square Root to the Third Power Plus Special Curve"
          "|fr|Racine carr?e ? la puissance 3 plus courbe sp?ciale"
          "|de|Radiziert zur dritten Potenz plus Sonderkurve"
          "|kt|sukuwhea ru-to 3zi kinnzi purasu supesyaru ka-bu"),
    Entry(233, "Sq R to 5th P+SC|fr|R carr?e p 5 + cs|de|Rad:5.Pot.+Sondk|kt|5zi kinnzi + supesyaru ka-bu",
          "Square Root to the Fifth Power Plus Special Curve"
          "|fr|Racine carr?e ? la puissance 5 plus courbe sp?ciale"
          "|de|Radiziert zur f?nften Potenz plus Sonderkurve"
          "|kt|sukuwhea ru-to 5zi kinnzi purasu supesyaru ka-bu"),
    kNotUsed250,
    kNone251,
    kUnknown252,
    kSpecial253);

// What the analog output does on alarm.
DD_CODE_TABLE(alarm_selection_code, 1, 253,
    Entry(0, "Hi|fr|Haut|de|Hoch", "High|fr|Haut|de|Hoch|kt|hai"),
    Entry(1, "Lo|fr|Bas|de|Tief", "Low|fr|Bas|de|Tief|kt|ro-"),
    Entry(239, "Hold last out valu|fr|Figer der val sortie|de|L.Wert Ausg.geh.|kt|saisinn ho-rudoti",
          "Hold Last Output Value"
          "|fr|Conserver la derni?re valeur de sortie"
          "|de|Letzt.Wert Ausg.gehalt"
          "|kt|saigono syuturyokutiwo ho-rudo"),
    kNotUsed250,
    kNone251,
    kUnknown252,
    kSpecial253);

// Whether the device is write protected.
DD_CODE_TABLE(write_protect_code, 1, 253,
    Entry(0, "No|fr|Non|de|Nein|kt|.b.No.e.",
          "Not Write Protected|fr|Non prot?g? en ?criture|de|Nicht schreibgesch.|kt|kakikomikinnsini naltuteimasenn"),
    Entry(1, "Yes|fr|Oui|de|Ja|kt|.b.Yes.e.",
          "Write Protected|fr|Prot?g? en ?criture|de|Schreibgesch?tzt|kt|kakikomikinnsi desu"),
    kNotUsed250,
    kNone251,
    kUnknown252,
    kSpecial253);

// Burst mode off, or on which data link layer it runs.
DD_CODE_TABLE(burst_mode_control_code, 1, 253,
    Entry(0, "Off|fr|Arr?t|de|Aus|kt|.b.Off.e.", ""),
    Entry(1, "Enable on token-passing data link layer only", ""),
    Entry(2, "Enable on TDMA data link layer only", ""),
    Entry(3, "Enable on both TDMA and token-passing data link layer", ""),
    Entry(250, "Reserved|fr|r?serv?|de|reserviert", ""),
    Entry(251, "Reserved|fr|r?serv?|de|reserviert", ""),
    Entry(252, "Reserved|fr|r?serv?|de|reserviert", ""),
    Entry(253, "Reserved|fr|r?serv?|de|reserviert", ""));

// Signaling of the HART port; no code 5, and the special one is 6 here.
DD_CODE_TABLE(physical_signaling_codes, 1, 6,
    Entry(0, "Bell 202 current|fr|Courant Bell 202|de|Bell 202 Strom|kt|.b.Bell 202 .e.dennryuu", ""),
    Entry(1, "Bell 202 voltage|fr|Tension Bell 202|de|Bell 202 Spannung|kt|.b.Bell 202 .e.dennatu", ""),
    Entry(2, "RS-485|fr|RS 485|kt|.b.RS-485.e.", ""),
    Entry(3, "RS-232|fr|RS 232|de|RS-232|kt|.b.RS-232.e.",
          "Standards designation.|fr|D?signation standard.|de|Standard Schnittstelle.|kt|hyouzyunn meisyou"),
    Entry(4, "Wireless", "WirelessHART Device"),
    Entry(6, "Spcl|fr|Sp?cial|de|Sonder|kt|supesyaru", ""));

// Device flags, one bit per entry (16 and 32 are not assigned).
DD_CODE_TABLE(flag_assignment, 1, 128,
    Entry(1, "Multisnsr dev|fr|App multicapteur|de|Mehrsensorenger?t|kt|marutisennsa- debaisu",
          "Multi Sensor Field Device"
          "|fr|Instrument multicapteur"
          "|de|Mehrfachsensor Feldger?t"
          "|kt|marutisennsa- fwi-rudodebaisu"),
    Entry(2,
          "Command #39, EEPROM cntrl, required"
          "|fr|Cde 39, EEPROM req"
          "|de|Befehl #39, EEPROM Steuerung ben?t."
          "|kt|komanndo #39, .b.EEPROM .e.konntoro-ru, rikuesuto",
          ""),
    Entry(4, "Protocol bridge dev|fr|Conv protocole|de|Ger.z.Protokollums.|kt|purotokoru buriltuzi debaisu", ""),
    Entry(8, "IEEE 802.15.4 2.4GHz DSSS with O-QPSK Modulation", ""),
    Entry(64, "PSK capable device", ""),
    Entry(128, "PSK w/ Loop current disabled", ""));

// Operating modes: every code is reserved.
DD_CODE_TABLE(operating_mode_code, 1, 253,
    Entry(0, "Reserved|fr|r?serv?|de|reserviert", ""),
    Entry(250, "Reserved|fr|r?serv?|de|reserviert", ""),
    Entry(251, "Reserved|fr|r?serv?|de|reserviert", ""),
    Entry(252, "Reserved|fr|r?serv?|de|reserviert", ""),
    Entry(253, "Reserved|fr|r?serv?|de|reserviert", ""));

// Analog channel numbers, from the primary channel on.
DD_CODE_TABLE(analog_output_numbers_code, 1, 4,
    Entry(0, "Primary", "Primary Analog Channel"),
    Entry(1, "Secondary", "Secondary Analog Channel"),
    Entry(2, "Tertiary", "Tertiary Analog Channel"),
    Entry(3, "Quaternary", "Quaternary Analog Channel"),
    Entry(4, "Quinary", "Quinary Analog Channel"));

// Loop current mode.
DD_CODE_TABLE(loop_current_mode_codes, 1, 1,
    Entry(0, "Disabled", ""),
    Entry(1, "Enabled", ""));

// Extended device status bits, one entry per bit.
DD_CODE_TABLE(extended_device_status_codes, 1, 4,
    Entry(1, "Maintenance required", ""),
    Entry(2, "Device variable alert", ""),
    Entry(4, "Critical Power Failure", ""));

// Write device variable: normal or fixed value.
DD_CODE_TABLE(write_device_variable_codes, 1, 1,
    Entry(0, "Normal", ""),
    Entry(1, "Fixed value", ""));

// Device variable families.
DD_CODE_TABLE(device_variable_family_codes, 1, 250,
    Entry(4, "Temperature", ""),
    Entry(5, "Pressure", ""),
    Entry(6, "Valve Actuator", ""),
    Entry(7, "Simple PID", ""),
    Entry(8, "pH", ""),
    Entry(9, "Conductivity", ""),
    Entry(10, "Totalizer", ""),
    Entry(11, "Level", ""),
    Entry(12, "Vortex flow", ""),
    Entry(13, "Mag flow", ""),
    Entry(14, "Coriolis flow", ""),
    kNotUsed250);

// Device variable classifications: 0 unclassified, then 64 to 96.
DD_CODE_TABLE(device_variable_classification_codes, 1, 96,
    Entry(0, "Device variable not classified|de|Ger?tevariable nicht klassifiziert", ""),
    Entry(64, "Temperature|fr|Temp?rature|de|Temperatur", ""),
    Entry(65, "Pressure|fr|Pression|de|Druck", ""),
    Entry(66, "Volumetric flow|de|Volumenfluss", ""),
    Entry(67, "Velocity|fr|Vitesse|de|Geschwindigkeit", ""),
    Entry(68, "Volume|de|Volumen", ""),
    Entry(69, "Length|de|L?nge", ""),
    Entry(70, "Time|de|Zeit", ""),
    Entry(71, "Mass|de|Masse", ""),
    Entry(72, "Mass flow|de|Massenfluss", ""),
    Entry(73, "Mass per volume|de|Masse pro Volumen", ""),
    Entry(74, "Viscosity|de|Viskosit?t", ""),
    Entry(75, "Angular velocity|de|Winkelgeschwindigkeit", ""),
    Entry(76, "Area|de|Fl?che", ""),
    Entry(77, "Energy (work)|de|Energie (Arbeit)", ""),
    Entry(78, "Force|de|Kraft", ""),
    Entry(79, "Power|de|Leistung", ""),
    Entry(80, "Frequency|fr|Fr?quence|de|Frequenz", ""),
    Entry(81, "Analytical", ""),
    Entry(82, "Capacitance|de|Kapazit?t", ""),
    Entry(83, "Emf", ""),
    Entry(84, "Current", ""),
    Entry(85, "Resistance|de|Widerstand", ""),
    Entry(86, "Angle|de|Winkel", ""),
    Entry(87, "Conductance|de|Leitf?higkeit", ""),
    Entry(88, "Volume per volume", ""),
    Entry(89, "Volume per mass", ""),
    Entry(90, "Concentration", ""),
    Entry(91, "Valve actuator", ""),
    Entry(92, "Level", ""),
    Entry(93, "Vortex flow", ""),
    Entry(94, "Mag flow", ""),
    Entry(95, "Coriolis flow", ""),
    Entry(96, "Acceleration", ""));

// Which trim points a device supports.
DD_CODE_TABLE(trim_point_codes, 1, 3,
    Entry(0, "Trim not supported", ""),
    Entry(1, "Lower trim point supported", ""),
    Entry(2, "Upper trim point supported", ""),
    Entry(3, "Lower and Upper trim point supported", ""));

// Capture mode.
DD_CODE_TABLE(capture_mode_codes, 1, 2,
    Entry(0, "Disabled", ""),
    Entry(1, "Enabled - Capture from specified field device", ""),
    Entry(2, "Enabled - Capture from burst messages", ""));

// Physical layer type.
DD_CODE_TABLE(physical_layer_type_codes, 1, 1,
    Entry(0, "Asynchronous (FSK)", ""),
    Entry(1, "Synchronous (PSK)", ""));

// Lock status bits, one entry per bit.
DD_CODE_TABLE(lock_device_status_codes, 1, 16,
    Entry(1, "Device is locked", ""),
    Entry(2, "Lock is permanent", ""),
    Entry(4, "Locked by primary master", ""),
    Entry(8, "Configuration cannot be changed", ""),
    Entry(16, "Locked by gateway", ""));

// Analog channel direction: input or output.
DD_CODE_TABLE(analog_channel_flags, 1, 1,
    Entry(0, "Analog Input Channel", ""),
    Entry(1, "Analog Output Channel", ""));

// Quality of a device variable's process data.
DD_CODE_TABLE(process_data_status, 1, 3,
    Entry(0, "Bad", ""),
    Entry(1, "Poor accuracy", ""),
    Entry(2, "Manual / Fixed", ""),
    Entry(3, "Good", ""));

// Whether a device variable's value is limited.
DD_CODE_TABLE(limit_status, 1, 3,
    Entry(0, "Not limited", ""),
    Entry(1, "Low limited", ""),
    Entry(2, "High limited", ""),
    Entry(3, "Constant", ""));

// Device family status: a single code.
DD_CODE_TABLE(device_family_status, 1, 8,
    Entry(8, "More device family status available", ""));

// Standardized status 0 bits, one entry per bit.
DD_CODE_TABLE(standardized_status_0_codes, 1, 64,
    Entry(1, "Simulation active",
          "The device is in simulation mode and the level output is not representative of the process."),
    Entry(2, "Non-Volatile memory failure",
          "The Non-Volatile memory check is invalid or maybe corrupt, or the battery of a battery-backed memory has "
          "failed."),
    Entry(4, "Volatile memory error", "The RAM memory check is invalid or maybe corrupt"),
    Entry(8, "Watchdog reset executed", "A watchdog reset has been performed"),
    Entry(16, "Voltage conditions out of range", "A voltage condition is outside its allowable range"),
    Entry(32, "Environmental conditions out of range",
          "An internal or environmental condition is beyond acceptable limits."),
    Entry(64, "Electronic failure", "A hardware problem not related to the sensor has been detected."));

}  // namespace items::vars
