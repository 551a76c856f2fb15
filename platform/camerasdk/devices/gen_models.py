#!/usr/bin/env python3
"""Writes the GenICam descriptions of the virtual camera models.

Registers 0x100..0x30c are the ones the in-process fake camera streams
from (width, height, pixel format, acquisition, frame period, trigger);
everything else lives in node values or in free register space.
Run from this folder after changing a model: ./gen_models.py
"""

import zlib

PIXEL = {
    "Mono8": 0x01080001, "Mono10": 0x01100003, "Mono10Packed": 0x010C0004, "Mono12": 0x01100005,
    "Mono12Packed": 0x010C0006, "Mono16": 0x01100007,
    "BayerGR8": 0x01080008, "BayerRG8": 0x01080009, "BayerGB8": 0x0108000A, "BayerBG8": 0x0108000B,
    "BayerRBGG8": 0x01080046,
    "BayerGR10": 0x0110000C, "BayerRG10": 0x0110000D, "BayerGB10": 0x0110000E, "BayerBG10": 0x0110000F,
    "BayerGR12": 0x01100010, "BayerRG12": 0x01100011, "BayerGB12": 0x01100012, "BayerBG12": 0x01100013,
    "BayerGR10Packed": 0x010C0026, "BayerRG10Packed": 0x010C0027, "BayerGB10Packed": 0x010C0028,
    "BayerBG10Packed": 0x010C0029, "BayerGR12Packed": 0x010C002A, "BayerRG12Packed": 0x010C002B,
    "BayerGB12Packed": 0x010C002C, "BayerBG12Packed": 0x010C002D,
    "BayerGR16": 0x0110002E, "BayerRG16": 0x0110002F, "BayerGB16": 0x01100030, "BayerBG16": 0x01100031,
    "RGB8Packed": 0x02180014, "BGR8Packed": 0x02180015, "RGBA8Packed": 0x02200016,
    "YUV422Packed": 0x0210001F, "YUV422_YUYV_Packed": 0x02100032,
    "JPEG": 0x80180001, "HB_Mono8": 0x81080001, "HB_BayerRG8": 0x81080009, "HB_Mono12Packed": 0x810C0006,
}


def spaced(name):
    """DisplayName of a feature: its name with spaces between the words."""
    out = ""
    for i, c in enumerate(name):
        if i and c.isupper() and (not name[i - 1].isupper() or (i + 1 < len(name) and name[i + 1].islower())):
            out += " "
        out += c
    return out


# Display names that the words of the name do not give.
DISPLAY = {"DPCValueAll_LEN": "DPC Value All Length"}


# Descriptions a camera of this kind carries for its main features.
DESC = {
    "Width": "Width of the image provided by the device (in pixels).",
    "Height": "Height of the image provided by the device (in pixels).",
    "OffsetX": "Horizontal offset from the origin to the region of interest (in pixels).",
    "OffsetY": "Vertical offset from the origin to the region of interest (in pixels).",
    "PixelFormat": "Format of the pixels provided by the device.",
    "ExposureTime": "Exposure time in microseconds when the exposure mode is timed.",
    "Gain": "Gain applied to the image, in dB.",
    "GainSelector": "Selects which gain is controlled by the various gain features.",
    "TriggerSelector": "Selects the type of trigger to configure.",
    "TriggerMode": "Controls if the selected trigger is active.",
    "LineSelector": "Selects the physical line (or pin) of the external device connector to configure.",
    "DeviceTemperature": "Device temperature in degrees Celsius; read again every second.",
    "DeviceUserID": "User-programmable device identifier.",
    "AcquisitionFrameRate": "Acquisition rate (in hertz) at which the frames are captured.",
    "ResultingFrameRate": "Frame rate the device reaches with its present settings; not cached.",
    "GevSCPSPacketSize": "Size of the stream packets sent on the stream channel, in bytes.",
    "GevMACAddress": "MAC address of the network interface.",
    "GevCurrentIPAddress": "IP address of the device's network interface.",
    "GevPersistentIPAddress": "Fixed IP address used when the persistent IP configuration is enabled.",
    "UserSetSave": "Saves the current settings into the user set chosen by the user set selector.",
    "TimestampLatchValue": "Time stamp latched by the last timestamp latch command; not cached.",
    "AcquisitionActive": "Whether the device acquires frames now (a bit of the acquisition status register).",
}

# Features shown only at the expert, guru or no level.
VISIBILITY = {
    "BlackLevel": "Expert", "Gamma": "Expert", "TimestampLatch": "Expert",
    "ExposureAutoLowerLimit": "Expert", "ExposureAutoUpperLimit": "Expert",
    "ScanMode": "Guru", "DPCValueAll": "Guru", "GevSCSP": "Guru", "SensorShutterMode": "Guru",
    "TLParamsLocked": "Invisible", "ChunkEnable_Reg": "Invisible", "FrameSpecInfo_Reg": "Invisible",
    # An expert's choice, as on real cameras: which automatic functions the
    # AOI serves.
    "AutoFunctionAOIUsageIntensity": "Expert", "AutoFunctionAOIUsageWhiteBalance": "Expert",
}


# Nodes whose text tests rewrite in copies of a model: they keep the plain
# form those tests look for.
PLAIN = {"GevSCPD", "GevTimestampTickFrequency"}


class Xml:
    def __init__(self, model, vendor="Vesk", gige=False):
        self.model = model
        self.gige = gige
        self.vendor = vendor
        self.nodes = []
        self.cats = {}
        self.next_reg = 0x1000

    def reg(self):
        a = self.next_reg
        self.next_reg += 4
        return a

    def cat(self, cat, name):
        self.cats.setdefault(cat, []).append(name)

    def add(self, text):
        self.nodes.append(text)

    def access(self, access):
        return "<ImposedAccessMode>%s</ImposedAccessMode>" % access if access != "RW" else ""

    def common(self, name, extra=""):
        """The elements every feature a camera shows carries: display name,
        description and visibility, then anything else given."""
        if name in PLAIN:
            return extra
        body = "<DisplayName>%s</DisplayName>" % DISPLAY.get(name, spaced(name))
        if name in DESC:
            body += "<Description>%s</Description>" % DESC[name]
        if name in VISIBILITY:
            body += "<Visibility>%s</Visibility>" % VISIBILITY[name]
        return body + extra

    def intreg(self, name, address, access="RW", length=4):
        self.add('<IntReg Name="%s"><Address>0x%x</Address><Length>%d</Length><AccessMode>%s</AccessMode>'
                 '<pPort>Device</pPort><Sign>Unsigned</Sign><Endianess>BigEndian</Endianess></IntReg>'
                 % (name, address, length, "RO" if access == "RO" else "RW"))

    def integer(self, cat, name, value=0, lo=None, hi=None, inc=None, access="RW", reg=None, pmax=None,
                locked=None, desc=None, extra="", pvalue=None, rep=None):
        if cat:
            self.cat(cat, name)
        body = self.common(name, extra) if cat else extra
        if desc:
            body += "<ToolTip>%s</ToolTip>" % desc
        if rep:
            body += "<Representation>%s</Representation>" % rep
        body += self.access(access)
        if locked:
            body += "<pIsLocked>%s</pIsLocked>" % locked
        if pvalue:
            body += "<pValue>%s</pValue>" % pvalue
        elif reg is not None:
            self.intreg(name + "_Val", reg, access)
            body += "<pValue>%s_Val</pValue>" % name
        else:
            body += "<Value>%d</Value>" % value
        if lo is not None:
            body += "<Min>%d</Min>" % lo
        if pmax:
            body += "<pMax>%s</pMax>" % pmax
        elif hi is not None:
            body += "<Max>%d</Max>" % hi
        if inc:
            body += "<Inc>%d</Inc>" % inc
        self.add('<Integer Name="%s" NameSpace="Standard">%s</Integer>' % (name, body))

    def floatv(self, cat, name, value, lo, hi, access="RW", unit=None, inc=None, extra="", pvalue=None):
        if cat:
            self.cat(cat, name)
        body = (self.common(name, extra) if cat else extra) + self.access(access)
        if pvalue:
            body += "<pValue>%s</pValue><Min>%s</Min><Max>%s</Max>" % (pvalue, lo, hi)
        else:
            body += "<Value>%s</Value><Min>%s</Min><Max>%s</Max>" % (value, lo, hi)
        if inc:
            body += "<Inc>%s</Inc>" % inc
        if unit:
            body += "<Unit>%s</Unit>" % unit
        self.add('<Float Name="%s" NameSpace="Standard">%s</Float>' % (name, body))

    def floatconv(self, cat, name, reg, to, frm, lo, hi, unit=None, extra=""):
        """Float feature stored in an integer register through formulas."""
        self.cat(cat, name)
        self.intreg(name + "_Raw", reg)
        u = "<Unit>%s</Unit>" % unit if unit else ""
        self.add('<Converter Name="%s_Conv"><pVariable Name="V">%s_Raw</pVariable><FormulaTo>%s</FormulaTo>'
                 '<FormulaFrom>%s</FormulaFrom><pValue>%s_Raw</pValue></Converter>' % (name, name, to, frm, name))
        self.add('<Float Name="%s" NameSpace="Standard">%s<pValue>%s_Conv</pValue><Min>%s</Min><Max>%s</Max>%s'
                 '</Float>' % (name, self.common(name, extra), name, lo, hi, u))

    def boolean(self, cat, name, value=0, access="RW", extra="", pvalue=None):
        self.cat(cat, name)
        if not pvalue:
            self.add('<Integer Name="%s_Val"><Value>%d</Value></Integer>' % (name, value))
            pvalue = name + "_Val"
        self.add('<Boolean Name="%s" NameSpace="Standard">%s%s<pValue>%s</pValue><OnValue>1</OnValue>'
                 '<OffValue>0</OffValue></Boolean>' % (name, self.common(name, extra), self.access(access), pvalue))

    def enum(self, cat, name, entries, value=None, reg=None, access="RW", locked=None, extra="", selected=(),
             pvalue=None):
        """entries: (name, value) or (name, value, extra elements of the entry)."""
        self.cat(cat, name)
        if value is None:
            value = entries[0][1]
        if pvalue:
            pass
        elif reg is not None:
            self.intreg(name + "_Val", reg, access)
        else:
            self.add('<Integer Name="%s_Val"><Value>%d</Value></Integer>' % (name, value))
        ents = "".join('<EnumEntry Name="%s" NameSpace="Standard">%s<Value>%d</Value></EnumEntry>'
                       % (e[0], e[2] if len(e) > 2 else "", e[1]) for e in entries)
        lk = "<pIsLocked>%s</pIsLocked>" % locked if locked else ""
        sel = "".join("<pSelected>%s</pSelected>" % f for f in selected)
        self.add('<Enumeration Name="%s" NameSpace="Standard">%s%s%s%s%s<pValue>%s</pValue></Enumeration>'
                 % (name, self.common(name, extra), self.access(access), lk, sel, ents, pvalue or name + "_Val"))

    def string(self, cat, name, length=64, access="RO", reg=None, extra=""):
        self.cat(cat, name)
        if reg is None:
            reg = self.next_reg
            self.next_reg += (length + 3) // 4 * 4
        self.add('<StringReg Name="%s" NameSpace="Standard">%s<Address>0x%x</Address><Length>%d</Length>'
                 '<AccessMode>%s</AccessMode><pPort>Device</pPort></StringReg>'
                 % (name, self.common(name, extra), reg, length, access))

    def command(self, cat, name, reg=None, value=1, extra=""):
        self.cat(cat, name)
        if reg is None:
            reg = self.reg()
        self.intreg(name + "_Reg", reg)
        self.add('<Command Name="%s" NameSpace="Standard">%s<ImposedAccessMode>WO</ImposedAccessMode>'
                 '<pValue>%s_Reg</pValue><CommandValue>%d</CommandValue></Command>'
                 % (name, self.common(name, extra), name, value))

    def indexed(self, cat, name, index, base, lo, hi, floating=False, unit=None):
        """Value per entry of a selector or index node: the register moves
        by four bytes per index step."""
        self.cat(cat, name)
        if floating:
            self.add('<FloatReg Name="%s_Reg"><Address>0x%x</Address><pIndex Offset="4">%s</pIndex><Length>4</Length>'
                     '<AccessMode>RW</AccessMode><pPort>Device</pPort><Endianess>BigEndian</Endianess></FloatReg>'
                     % (name, base, index))
            u = "<Unit>%s</Unit>" % unit if unit else ""
            self.add('<Float Name="%s" NameSpace="Standard">%s<pValue>%s_Reg</pValue><Min>%s</Min><Max>%s</Max>%s'
                     '</Float>' % (name, self.common(name), name, lo, hi, u))
        else:
            self.add('<IntReg Name="%s_Reg"><Address>0x%x</Address><pIndex Offset="4">%s</pIndex><Length>4</Length>'
                     '<AccessMode>RW</AccessMode><pPort>Device</pPort><Sign>Unsigned</Sign>'
                     '<Endianess>BigEndian</Endianess></IntReg>' % (name, base, index))
            self.add('<Integer Name="%s" NameSpace="Standard">%s<pValue>%s_Reg</pValue><Min>%d</Min><Max>%d</Max>'
                     '</Integer>' % (name, self.common(name), name, lo, hi))

    def formula(self, name, formula, variables, floating=False):
        """A formula node of its own (no feature: nothing lists it)."""
        pv = "".join('<pVariable Name="%s">%s</pVariable>' % (k, v) for k, v in variables)
        tag = "SwissKnife" if floating else "IntSwissKnife"
        self.add('<%s Name="%s" NameSpace="Custom">%s<Formula>%s</Formula></%s>' % (tag, name, pv, formula, tag))

    def swiss(self, cat, name, formula, variables, floating=False, extra=""):
        """A read-only feature computed by a formula, as cameras declare one:
        an Integer or Float whose value is a formula node."""
        self.cat(cat, name)
        self.formula(name + "_Calc", formula, variables, floating)
        tag = "Float" if floating else "Integer"
        self.add('<%s Name="%s" NameSpace="Standard">%s<ImposedAccessMode>RO</ImposedAccessMode>'
                 '<pValue>%s_Calc</pValue></%s>' % (tag, name, self.common(name, extra), name, tag))

    def text(self):
        out = ['<?xml version="1.0" encoding="utf-8"?>',
               '<RegisterDescription ModelName="%s" VendorName="%s" ToolTip="Virtual camera %s" '
               'StandardNameSpace="None" SchemaMajorVersion="1" SchemaMinorVersion="1" SchemaSubMinorVersion="0" '
               'MajorVersion="1" MinorVersion="0" SubMinorVersion="0" '
               'ProductGuid="0E4B2A10-5C1D-4C6F-9A51-%012X" VersionGuid="7A1F0C22-8B3E-4D2A-B0C4-%012X" '
               'xmlns="http://www.genicam.org/GenApi/Version_1_1">'
               % (self.model, self.vendor, self.model, zlib.crc32(self.model.encode()),
                  zlib.crc32((self.model + "v").encode()))]
        out.append('<Category Name="Root" NameSpace="Standard">%s</Category>'
                   % "".join("<pFeature>%s</pFeature>" % c for c in self.cats))
        for c, feats in self.cats.items():
            out.append('<Category Name="%s" NameSpace="Standard"><DisplayName>%s</DisplayName>%s</Category>'
                       % (c, spaced(c), "".join("<pFeature>%s</pFeature>" % f for f in feats)))
        out.extend(self.nodes)
        out.append('<Port Name="Device" NameSpace="Standard"/>')
        out.append("</RegisterDescription>")
        return "\n".join(out) + "\n"


def device_control(x, scan=0, gige=True):
    for n in ("DeviceVendorName", "DeviceModelName", "DeviceVersion", "DeviceSerialNumber",
              "DeviceFirmwareVersion", "DeviceManufacturerInfo"):
        x.string("DeviceControl", n)
    x.string("DeviceControl", "DeviceUserID", 16 if gige else 64, "RW")
    x.enum("DeviceControl", "DeviceScanType", [("Areascan", 0), ("Linescan", 1)], scan, access="RO")
    # Read again every second, as cameras ask for their temperature.
    x.floatv("DeviceControl", "DeviceTemperature", 41.5, -40, 120, "RO", "C", extra="<PollingTime>1000</PollingTime>")
    x.command("DeviceControl", "DeviceReset")
    x.integer("DeviceControl", "DeviceTimestampTickFrequency", 1000000000, access="RO")
    x.integer("DeviceControl", "DeviceTimestampIncrement", 1, access="RO")
    x.command("DeviceControl", "TimestampLatch")
    x.integer("DeviceControl", "TimestampLatchValue", 0, access="RO", extra="<Cachable>NoCache</Cachable>")


def image_format(x, w, h, formats, fmt0=None):
    x.integer("ImageFormatControl", "TLParamsLocked", 0, 0, 1)
    x.integer("ImageFormatControl", "SensorWidth", reg=0x11c, access="RO")
    x.integer("ImageFormatControl", "SensorHeight", reg=0x118, access="RO")
    x.swiss("ImageFormatControl", "WidthMax", "SW", [("SW", "SensorWidth")])
    x.swiss("ImageFormatControl", "HeightMax", "SH", [("SH", "SensorHeight")])
    x.integer("ImageFormatControl", "Width", reg=0x100, lo=8, pmax="WidthMax", inc=8, locked="TLParamsLocked")
    x.integer("ImageFormatControl", "Height", reg=0x104, lo=1 if h == 1 else 2, pmax="HeightMax",
              inc=1 if h <= 2 else 2, locked="TLParamsLocked")
    x.integer("ImageFormatControl", "OffsetX", reg=0x130, lo=0, hi=w - 8, inc=8)
    x.integer("ImageFormatControl", "OffsetY", reg=0x134, lo=0, hi=max(h - 2, 0), inc=2 if h > 2 else 1)
    x.integer("ImageFormatControl", "BinningHorizontal", reg=0x108, lo=1, hi=4)
    x.integer("ImageFormatControl", "BinningVertical", reg=0x10c, lo=1, hi=4)
    x.enum("ImageFormatControl", "PixelFormat", [(f, PIXEL[f]) for f in formats],
           PIXEL[fmt0 or formats[0]], reg=0x128, locked="TLParamsLocked")
    # Implemented on some sensors only: these have none.
    x.integer(None, "SensorShutterModeImplemented", 0, access="RO")
    x.enum("ImageFormatControl", "SensorShutterMode", [("Global", 0), ("Rolling", 1)],
           extra="<pIsImplemented>SensorShutterModeImplemented</pIsImplemented>")
    x.swiss("ImageFormatControl", "PixelSize", "(PF >> 16) &amp; 0xFF", [("PF", "PixelFormat")])
    x.boolean("ImageFormatControl", "ReverseX")
    x.boolean("ImageFormatControl", "ReverseY")
    x.enum("ImageFormatControl", "TestPattern", [("Off", 0), ("Moving", 1), ("Gradient", 2)], 1)


def acquisition(x, rate, maxrate, line=False):
    # A single frame cannot be chosen while the transport parameters are locked.
    # The mode is kept in the node map, not in the fake camera's own mode
    # register: that one streams only while it holds its own number for
    # continuous (1), which here is another entry.
    x.enum("AcquisitionControl", "AcquisitionMode",
           [("SingleFrame", 0, "<pIsLocked>TLParamsLocked</pIsLocked>"), ("MultiFrame", 1), ("Continuous", 2)],
           2)
    x.command("AcquisitionControl", "AcquisitionStart", 0x124, 1)
    x.command("AcquisitionControl", "AcquisitionStop", 0x124, 0)
    # The acquisition register read as a status: its bits go stale when
    # acquisition is started or stopped, and the camera changes them on its
    # own (grabbing started by the stream, a trigger awaited), so they are
    # never cached and a client polls them. The bits of a big-endian
    # register count from its most significant one: the 1 the start command
    # writes is bit 31.
    x.add('<StructReg Name="AcquisitionStatusReg" NameSpace="Custom"><Address>0x124</Address><Length>4</Length>'
          '<AccessMode>RO</AccessMode><pPort>Device</pPort><pInvalidator>AcquisitionStart</pInvalidator>'
          '<pInvalidator>AcquisitionStop</pInvalidator><Cachable>NoCache</Cachable><Endianess>BigEndian</Endianess>'
          '<StructEntry Name="AcquisitionActiveBit"><Bit>31</Bit><Cachable>NoCache</Cachable></StructEntry>'
          '<StructEntry Name="FrameTriggerWaitBit"><Bit>30</Bit><Cachable>NoCache</Cachable></StructEntry></StructReg>')
    x.boolean("AcquisitionControl", "AcquisitionActive", access="RO", pvalue="AcquisitionActiveBit")
    x.boolean("AcquisitionControl", "FrameTriggerWait", access="RO", pvalue="FrameTriggerWaitBit")
    x.floatconv("AcquisitionControl", "AcquisitionFrameRate", 0x138, "1000000/FROM", "1000000/TO", 0.1, maxrate, "Hz")
    x.boolean("AcquisitionControl", "AcquisitionFrameRateEnable", 1)
    x.swiss("AcquisitionControl", "ResultingFrameRate", "R", [("R", "AcquisitionFrameRate")], True,
            extra="<Cachable>NoCache</Cachable>")
    x.enum("AcquisitionControl", "ScanMode", [("Normal", 0), ("Fast", 1)])
    if line:
        x.floatv("AcquisitionControl", "AcquisitionLineRate", 10000, 100, 80000, unit="Hz")
        # An integer, lines per second, as the standard names it.
        x.swiss("AcquisitionControl", "ResultingLineRate", "R", [("R", "AcquisitionLineRate")])
    x.enum("AcquisitionControl", "TriggerSelector", [("FrameStart", 0)],
           selected=("TriggerMode", "TriggerSource", "TriggerActivation", "TriggerSoftware"))
    x.enum("AcquisitionControl", "TriggerMode", [("Off", 0), ("On", 1)], reg=0x300)
    x.integer(None, "ActionCommandImplemented", 1 if x.gige else 0, access="RO")
    x.enum("AcquisitionControl", "TriggerSource",
           [("Line0", 0), ("Software", 1), ("Line2", 2),
            ("Action1", 8, "<pIsImplemented>ActionCommandImplemented</pIsImplemented>")], reg=0x304)
    x.enum("AcquisitionControl", "TriggerActivation", [("RisingEdge", 0), ("FallingEdge", 1)], reg=0x308)
    x.command("AcquisitionControl", "TriggerSoftware", 0x30c, 1)
    x.floatconv("AcquisitionControl", "ExposureTime", 0x120, "FROM", "TO", 15, 1000000, "us")
    # A continuous automatic exposure needs a free-running camera.
    x.formula("TriggerModeOff", "T = 0", [("T", "TriggerMode")])
    x.formula("ExposureAutoOn", "A > 0", [("A", "ExposureAuto")])
    x.enum("AcquisitionControl", "ExposureAuto",
           [("Off", 0), ("Once", 1), ("Continuous", 2, "<pIsAvailable>TriggerModeOff</pIsAvailable>")])
    for limit, v in (("ExposureAutoLowerLimit", 100.0), ("ExposureAutoUpperLimit", 100000.0)):
        x.floatv("AcquisitionControl", limit, v, 15, 1000000, unit="us",
                 extra="<pIsAvailable>ExposureAutoOn</pIsAvailable>")


def analog(x, colour=False):
    x.enum("AnalogControl", "GainSelector", [("All", 0)], selected=("Gain", "GainRaw", "GainAuto"))
    x.floatv("AnalogControl", "Gain", 1.0, 0.0, 24.0, unit="dB")
    x.integer("AnalogControl", "GainRaw", reg=0x110, lo=0, hi=255)
    x.enum("AnalogControl", "GainAuto", [("Off", 0), ("Once", 1), ("Continuous", 2)])
    x.integer("AnalogControl", "BlackLevel", 0, 0, 255)
    x.floatv("AnalogControl", "Gamma", 1.0, 0.1, 4.0)
    x.integer("AnalogControl", "Brightness", 100, 0, 255)
    # Listed by two categories, as cameras list their exposure with the gain.
    x.cat("AnalogControl", "ExposureTime")
    if colour:
        x.enum("AnalogControl", "BalanceWhiteAuto", [("Off", 0), ("Once", 1), ("Continuous", 2)])
        x.enum("AnalogControl", "BalanceRatioSelector", [("Red", 0), ("Green", 1), ("Blue", 2)],
               selected=("BalanceRatio",))
        x.indexed("AnalogControl", "BalanceRatio", "BalanceRatioSelector", 0x7F00, 1, 16383)
        x.enum("AutoFunctionControl", "AutoFunctionAOISelector", [("AOI1", 0)],
               selected=("AutoFunctionAOIWidth", "AutoFunctionAOIHeight", "AutoFunctionAOIOffsetX",
                         "AutoFunctionAOIOffsetY"))
        for n, v in (("AutoFunctionAOIWidth", 256), ("AutoFunctionAOIHeight", 256), ("AutoFunctionAOIOffsetX", 0),
                     ("AutoFunctionAOIOffsetY", 0)):
            x.integer("AutoFunctionControl", n, v, 0, 4096, 2 if "Offset" in n else 8)
        region_and_aoi_usage(x)


def region_and_aoi_usage(x):
    """What the ROI and AOI rows of the image page show beside the region nodes."""
    x.enum("ImageFormatControl", "RegionSelector", [("Region0", 0)])
    x.boolean("AutoFunctionControl", "AutoFunctionAOIUsageIntensity", 1)
    x.boolean("AutoFunctionControl", "AutoFunctionAOIUsageWhiteBalance", 1)


def lut(x, lut_indices=4096, lut_max=4095):
    """A camera's look-up table, whole: the switch, the selector and one
    value per index; a model has all of these nodes or none."""
    x.enum("LUTControl", "LUTSelector", [("Luminance", 0)], selected=("LUTEnable", "LUTIndex", "LUTValue"))
    x.boolean("LUTControl", "LUTEnable")
    x.integer("LUTControl", "LUTIndex", 0, 0, lut_indices - 1)
    x.indexed("LUTControl", "LUTValue", "LUTIndex", 0x8000, 0, lut_max)


def lut_and_colour(x, lut_indices=4096, lut_max=4095):
    lut(x, lut_indices, lut_max)
    x.boolean("ColorTransformationControl", "ColorTransformationEnable")
    x.enum("ColorTransformationControl", "ColorTransformationSelector", [("RGBtoRGB", 0)])
    x.enum("ColorTransformationControl", "ColorTransformationValueSelector",
           [("Gain%d%d" % (r, c), r * 3 + c) for r in range(3) for c in range(3)],
           selected=("ColorTransformationValue",))
    x.indexed("ColorTransformationControl", "ColorTransformationValue", "ColorTransformationValueSelector", 0x7F40,
              -4.0, 4.0, floating=True)


def colour_switches(x):
    # The camera's own hue, saturation and gamma stages, all off as shipped.
    for name in ("HueEnable", "SaturationEnable", "GammaEnable"):
        x.boolean("AnalogControl", name)


# The pieces of information a camera embeds into its frames, as the image
# page names them: (entry name, value, display name) beside the selector's
# original entries.
EMBEDDED = [("Exposure", 5, "Exposure"), ("BrightnessInfo", 6, "Brightness Info"),
            ("WhiteBalance", 7, "White Balance"), ("FrameCounterInfo", 8, "Frame Counter"),
            ("ExtTriggerCount", 9, "Ext Trigger Count"), ("LineInputOutput", 10, "Line Input Output"),
            ("ROIPosition", 11, "ROI Position")]


def embedded_entries():
    return [(n, v, "<DisplayName>%s</DisplayName>" % d) for n, v, d in EMBEDDED]


def chunks_events(x, thermal=False):
    x.boolean("ChunkDataControl", "ChunkModeActive")
    sel = [("Image", 0), ("Timestamp", 1), ("Gain", 2), ("ExposureTime", 3), ("FrameCounter", 4)]
    if thermal:
        sel += [("ThermalOutcome", 0x10), ("ThermalAlarm", 0x11), ("GrayPlane", 0x12), ("TemperaturePlane", 0x13),
                ("FullScreenTemperature", 0x14), ("OSDSettings", 0x15)]
    x.enum("ChunkDataControl", "ChunkSelector", sel + embedded_entries(), selected=("ChunkEnable",))
    x.boolean("ChunkDataControl", "ChunkEnable", 1)
    x.integer("ChunkDataControl", "ChunkEnable_Reg", 0x1FF, 0, 0xFFFFFFFF)
    x.integer("ChunkDataControl", "FrameSpecInfo_Reg", 0x1FF, 0, 0xFFFFFFFF)
    x.boolean("ChunkDataControl", "FrameSpecInfo", 1)
    events(x)


def events(x):
    """The event nodes in the group the image page finds the lock of
    "EventNotification" in. Each event has its own notification switch: a
    register per selector entry (the entry value's low four bits), as
    "LUTValue" has one per "LUTIndex"."""
    x.add('<Group Comment="EventControl">')
    x.enum("EventControl", "EventSelector", [("AcquisitionStart", 0x9000), ("AcquisitionEnd", 0x9001),
                                             ("ExposureEnd", 0x9003), ("FrameEnd", 0x9004)],
           selected=("EventNotification",))
    x.integer(None, "EventNotificationLock", 0, 0, 1)
    x.formula("EventNotificationIndex", "S &amp; 0xF", [("S", "EventSelector_Val")])
    x.add('<IntReg Name="EventNotification_Val"><Address>0x7e00</Address><pIndex Offset="4">EventNotificationIndex'
          '</pIndex><Length>4</Length><AccessMode>RW</AccessMode><pPort>Device</pPort><Sign>Unsigned</Sign>'
          '<Endianess>BigEndian</Endianess></IntReg>')
    x.enum("EventControl", "EventNotification", [("Off", 0), ("On", 1)], locked="EventNotificationLock",
           pvalue="EventNotification_Val")
    x.add('</Group>')


def frame_spec_info(x):
    """Frame-specific information instead of chunk data: no "ChunkModeActive"."""
    x.boolean("ChunkDataControl", "FrameSpecInfo", 1)
    x.enum("ChunkDataControl", "FrameSpecInfoSelector", [("Timestamp", 1), ("Gain", 2)] + embedded_entries())
    x.integer("ChunkDataControl", "FrameSpecInfo_Reg", 0x1, 0, 0xFFFFFFFF)


def transport(x, gige=True):
    x.swiss("TransportLayerControl", "PayloadSize", "(W * H * ((PF >> 16) &amp; 0xFF) + 7) / 8",
            [("W", "Width"), ("H", "Height"), ("PF", "PixelFormat")])
    if gige:
        x.integer("TransportLayerControl", "GevSCPSPacketSize", 1500, 576, 9000, 4)
        x.integer("TransportLayerControl", "DeviceStreamChannelPacketSize", lo=576, hi=9000, inc=4,
                  pvalue="GevSCPSPacketSize")
        x.integer("TransportLayerControl", "GevSCPD", 0, 0, 100000)
        # Destination of stream channel 0: a multicast group while the camera streams to one.
        x.integer("TransportLayerControl", "GevSCDA", 0, 0, 0xFFFFFFFF)
        x.integer("TransportLayerControl", "GevSCPHostPort", 0, 0, 65535)
        x.integer("TransportLayerControl", "GevSCSP", 20202, access="RO")
        x.integer("TransportLayerControl", "GevTimestampTickFrequency", 1000000000, access="RO")
        # The stand-in copies the running device clock into GevTimestampValue
        # when the latch runs; its register sits apart from the allocated ones.
        x.command("TransportLayerControl", "GevTimestampControlLatch", reg=0x7EF0)
        x.integer("TransportLayerControl", "GevTimestampValue", 0, access="RO", extra="<Cachable>NoCache</Cachable>")
        x.integer("TransportLayerControl", "GevMACAddress", 0x001C2D100000, access="RO", rep="MACAddress")
        x.integer("TransportLayerControl", "GevCurrentIPAddress", 0, access="RO", rep="IPV4Address")
        x.integer("TransportLayerControl", "GevCurrentSubnetMask", 0, access="RO", rep="IPV4Address")
        x.integer("TransportLayerControl", "GevCurrentDefaultGateway", 0, access="RO", rep="IPV4Address")
        x.integer("TransportLayerControl", "GevPersistentIPAddress", 0xC0A80A0B, 0, 0xFFFFFFFF, rep="IPV4Address")
        x.integer("TransportLayerControl", "GevPersistentSubnetMask", 0xFFFFFF00, 0, 0xFFFFFFFF, rep="IPV4Address")
        x.integer("TransportLayerControl", "GevPersistentDefaultGateway", 0xC0A80A01, 0, 0xFFFFFFFF,
                  rep="IPV4Address")
        x.boolean("TransportLayerControl", "GevDeviceModeIsBigEndian", 1, "RO")
        x.integer("ActionControl", "ActionDeviceKey", 0, 0, 0xFFFFFFFF, access="WO")
        x.enum("ActionControl", "ActionSelector", [("Action1", 1)])
        # Keys are numbers to the user, masks bit patterns.
        x.integer("ActionControl", "ActionGroupKey", 0, 0, 0xFFFFFFFF, rep="PureNumber")
        x.integer("ActionControl", "ActionGroupMask", 0, 0, 0xFFFFFFFF, rep="HexNumber")
    else:
        x.integer("TransportLayerControl", "DeviceLinkSpeed", 500000000, access="RO")


def io_and_sets(x, files, file_names=None):
    """file_names: display names of FileSelector entries, by entry name."""
    x.enum("DigitalIOControl", "LineSelector", [("Line0", 0), ("Line1", 1), ("Line2", 2)],
           selected=("LineMode", "LineInverter", "LineStatus", "LineSource"))
    x.enum("DigitalIOControl", "LineMode", [("Input", 0), ("Output", 1)])
    x.boolean("DigitalIOControl", "LineInverter")
    x.boolean("DigitalIOControl", "LineStatus", 0, "RO")
    x.integer("DigitalIOControl", "LineStatusAll", 0, access="RO", rep="HexNumber")
    x.enum("DigitalIOControl", "LineSource", [("Off", 0), ("ExposureActive", 5), ("UserOutput0", 8)])
    x.boolean("DigitalIOControl", "UserOutputValue")
    x.enum("UserSetControl", "UserSetSelector", [("Default", 0), ("UserSet1", 1), ("UserSet2", 2)],
           selected=("UserSetLoad", "UserSetSave"))
    x.command("UserSetControl", "UserSetLoad")
    x.command("UserSetControl", "UserSetSave")
    x.enum("UserSetControl", "UserSetDefault", [("Default", 0), ("UserSet1", 1), ("UserSet2", 2)])
    names = file_names or {}
    x.enum("FileAccessControl", "FileSelector",
           [(f, i, "<DisplayName>%s</DisplayName>" % names[f]) if f in names else (f, i)
            for i, f in enumerate(files)])
    x.enum("FileAccessControl", "FileOperationSelector", [("Open", 0), ("Close", 1), ("Read", 2), ("Write", 3)])
    x.command("FileAccessControl", "FileOperationExecute")
    x.integer("FileAccessControl", "FileSize", 0, access="RO")
    x.integer("DPCControl", "DPCValueAll", 0, 0, 4096)
    x.boolean("DPCControl", "DPCEnable")


def dead_pixel_table(x):
    """The dead-pixel correction table in device memory at 0x70000: its
    length in bytes (4096 entries of 4 bytes), the number of tables and the
    one the memory shows, and the heartbeat time-out a transfer raises. The
    length and the table count live in plain value nodes so that a
    configuration can set them with Init."""
    x.add('<Integer Name="DPCValueAll_LEN_Val"><Value>16384</Value></Integer>')
    x.integer("DPCControl", "DPCValueAll_LEN", access="RO", pvalue="DPCValueAll_LEN_Val")
    x.enum("DPCControl", "DPCTableNum", [("One", 1), ("Two", 2), ("Three", 3)], access="RO")
    x.enum("DPCControl", "DPCTableSelector", [("Table0", 0), ("Table1", 1), ("Table2", 2)])
    # In a register, so that what a transfer leaves there can be read back
    # even while the node itself is made unreadable.
    x.integer("TransportLayerControl", "GevHeartbeatTimeout", lo=500, hi=0xFFFFFFFF, reg=x.reg())


def user_set_state(x):
    """The set a camera loaded last, and the progress of a load: the
    virtual device changes both when "UserSetLoad" runs."""
    x.add('<Integer Name="UserSetCurrent_Val"><pInvalidator>UserSetLoad</pInvalidator><Value>0</Value></Integer>')
    x.integer("UserSetControl", "UserSetCurrent", lo=0, hi=3, access="RO", pvalue="UserSetCurrent_Val")
    x.string("UserSetControl", "UserSetLoadStatus", 32, "RO",
             extra="<PollingTime>200</PollingTime><Cachable>NoCache</Cachable>")


def dictionary(x, node):
    x.string("DeviceControl", node, 128, "RO")


def gige_mono():
    x = Xml("VK-GM2448", gige=True)
    device_control(x)
    image_format(x, 2448, 2048, ["Mono8", "Mono10", "Mono10Packed", "Mono12", "Mono12Packed", "Mono16"])
    acquisition(x, 30, 1000)
    analog(x)
    lut(x)
    chunks_events(x)
    transport(x)
    io_and_sets(x, ["UserSet1", "UserSet2", "DefectPixelTable"])
    dictionary(x, "GevDictionaryURL")
    dead_pixel_table(x)
    return x


def gige_frame_info():
    """A GigE camera that marks its frames with frame-specific information;
    served only by configurations that name it."""
    x = Xml("VK-GF1280", gige=True)
    device_control(x)
    image_format(x, 1280, 1024, ["Mono8"])
    acquisition(x, 30, 100)
    analog(x)
    frame_spec_info(x)
    events(x)
    transport(x)
    io_and_sets(x, ["UserSet1"])
    return x


def gige_colour():
    x = Xml("VK-GC1920", gige=True)
    device_control(x)
    image_format(x, 1920, 1200, ["BayerRG8", "BayerGR8", "BayerGB8", "BayerBG8", "BayerRBGG8", "BayerRG10",
                                 "BayerRG10Packed", "BayerRG12", "BayerRG12Packed", "BayerRG16", "RGB8Packed",
                                 "BGR8Packed", "YUV422Packed", "YUV422_YUYV_Packed", "Mono8"])
    acquisition(x, 40, 160)
    analog(x, True)
    lut_and_colour(x)
    chunks_events(x)
    colour_switches(x)
    transport(x)
    # Device files named for people, unlike their entry names.
    io_and_sets(x, ["UserSet1", "UserSet2", "LUTLuminance"],
                {"UserSet1": "User Set 1 File", "UserSet2": "User Set 2 File", "LUTLuminance": "LUT Luminance"})
    user_set_state(x)
    dictionary(x, "DictionaryURL")
    dead_pixel_table(x)
    return x


def usb_colour(lut_indices=4096):
    x = Xml("VK-UC1280")
    device_control(x, gige=False)
    image_format(x, 1280, 1024, ["BayerGB8", "BayerGB12", "BayerGB12Packed", "RGB8Packed", "BGR8Packed",
                                 "YUV422_YUYV_Packed", "Mono8"])
    acquisition(x, 60, 220)
    analog(x, True)
    lut_and_colour(x, lut_indices)
    chunks_events(x)
    colour_switches(x)
    transport(x, gige=False)
    io_and_sets(x, ["UserSet1", "UserSet2"])
    dictionary(x, "DictionaryURL")
    # The matrix's own switch beside "ColorTransformationEnable"; the GigE
    # colour model has none, so its state there reads as the inverse.
    x.boolean("ColorTransformationControl", "CCMEnable")
    dead_pixel_table(x)
    return x


def usb_colour_lut1024():
    """The USB colour camera with a 10-bit index LUT of 12-bit values, served
    only by configurations that name it."""
    return usb_colour(1024)


def cl_linescan():
    x = Xml("VK-CL4096L")
    device_control(x, scan=1, gige=False)
    image_format(x, 4096, 2, ["Mono8", "Mono10", "Mono12"])
    acquisition(x, 100, 5000, line=True)
    analog(x)
    chunks_events(x)
    transport(x, gige=False)
    io_and_sets(x, ["UserSet1", "FlatFieldTable"])
    x.command("ShadingCorrection", "FPNCCorrection")
    x.command("ShadingCorrection", "PRNUCCorrection")
    x.enum("ShadingCorrection", "ShadingSelector", [("FPNC", 0), ("PRNUC", 1)])
    x.command("ShadingCorrection", "ActivateShading")
    x.boolean("ShadingCorrection", "FlatFieldEnable")
    x.integer("ShadingCorrection", "FFCTargetValue", 200, 0, 4095)
    x.enum("SerialControl", "DeviceBaudrate", [("Baud9600", 1), ("Baud19200", 2), ("Baud57600", 8),
                                                ("Baud115200", 16)])
    # The strobe output that drives a line light in step with the lines.
    x.boolean("DigitalIOControl", "LightSyncOutput")
    return x


def gige_linescan_body(model):
    """A GigE line-scan camera without its shading correction nodes."""
    x = Xml(model, gige=True)
    device_control(x, scan=1)
    image_format(x, 4096, 2, ["Mono8", "Mono10", "Mono12"])
    acquisition(x, 100, 5000, line=True)
    analog(x)
    chunks_events(x)
    transport(x)
    io_and_sets(x, ["UserSet1", "FlatFieldTable"])
    return x


def gige_linescan(selector_entries=(("FPNC", 0), ("PRNUC", 1)), model="VK-GL4096"):
    """Flat-field calibrations chosen by a selector and run by one command,
    each with its own correction switch (on as shipped)."""
    x = gige_linescan_body(model)
    x.enum("ShadingCorrection", "ShadingSelector", list(selector_entries))
    x.command("ShadingCorrection", "ActivateShading")
    x.boolean("ShadingCorrection", "FPNCUserEnable", 1)
    x.boolean("ShadingCorrection", "PRNUCUserEnable", 1)
    return x


def gige_linescan_prnu():
    """The selector offers the PRNU calibration only."""
    return gige_linescan((("PRNUC", 1),), "VK-GL4096P")


def gige_linescan_ffc():
    """One command per calibration and one switch for the whole correction."""
    x = gige_linescan_body("VK-GL4096F")
    x.boolean("ShadingCorrection", "UserFlatFieldCorrection", 1)
    x.command("ShadingCorrection", "FPNCCorrection")
    x.command("ShadingCorrection", "PRNUCCorrection")
    return x


# Slot numbers of a thermal camera's measurement regions, named by their
# kind: ten points, ten polygons, one line, one circle.
THERMAL_REGIONS = ([("Point%d" % i, i) for i in range(10)] + [("Polygon%d" % i, 10 + i) for i in range(10)]
                   + [("Line0", 20), ("Circle0", 21)])
THERMAL_POINTS = 20
THERMAL_RULES = 4
STATISTICS = [("Max", 0), ("Min", 1), ("Average", 2), ("Variation", 3)]
CONDITIONS = [("Above", 0, "<DisplayName>&gt;</DisplayName>"), ("Below", 1, "<DisplayName>&lt;</DisplayName>")]


class EntryTables:
    """Register tables of values kept per entry of a selector: one word per
    entry, the selector's value moving the address by four bytes."""

    def __init__(self, x, base):
        self.x = x
        self.next = base

    def reg(self, name, index, entries, floating=False):
        address = self.next
        self.next += (entries * 4 + 15) // 16 * 16
        if floating:
            self.x.add('<FloatReg Name="%s_Reg"><Address>0x%x</Address><pIndex Offset="4">%s</pIndex>'
                       '<Length>4</Length><AccessMode>RW</AccessMode><pPort>Device</pPort>'
                       '<Endianess>BigEndian</Endianess></FloatReg>' % (name, address, index))
        else:
            self.x.add('<IntReg Name="%s_Reg"><Address>0x%x</Address><pIndex Offset="4">%s</pIndex>'
                       '<Length>4</Length><AccessMode>RW</AccessMode><pPort>Device</pPort><Sign>Unsigned</Sign>'
                       '<Endianess>BigEndian</Endianess></IntReg>' % (name, address, index))
        return name + "_Reg"

    def boolean(self, cat, name, index, entries):
        self.x.boolean(cat, name, pvalue=self.reg(name, index, entries))

    def enum(self, cat, name, index, entries, choices):
        self.x.enum(cat, name, choices, pvalue=self.reg(name, index, entries))

    def integer(self, cat, name, index, entries, lo, hi, inc=None, pmax=None):
        self.x.integer(cat, name, lo=lo, hi=hi, inc=inc, pmax=pmax, pvalue=self.reg(name, index, entries))

    def floatv(self, cat, name, index, entries, lo, hi, unit=None):
        self.x.floatv(cat, name, None, lo, hi, unit=unit, pvalue=self.reg(name, index, entries, True))


def thermal_screening(x, w, h):
    """What the temperature screening tool reads and writes: 22 regions
    behind "TempRegionSelector", their points behind a second selector,
    one alarm rule and one overlay switch set per region, four rules
    comparing two regions, and the command that makes the camera take
    the written settings over. Positions step by 4 (x) and 2 (y, radius)."""
    t = EntryTables(x, 0xC000)
    n = len(THERMAL_REGIONS)
    cat = "TemperatureScreening"
    region = ["TempRegionEnable", "TempRegionPointNum", "TempRegionCenterPointPositionX",
              "TempRegionCenterPointPositionY", "TempRegionRadius", "TempRegionPointPositionX",
              "TempRegionPointPositionY", "TempRegionReflectEnable", "TempRegionReflectance",
              "TempRegionTargetDistance", "TempRegionEmissivity"]
    x.enum(cat, "TempRegionSelector", THERMAL_REGIONS, selected=region)
    t.boolean(cat, "TempRegionEnable", "TempRegionSelector_Val", n)
    t.integer(cat, "TempRegionPointNum", "TempRegionSelector_Val", n, 0, THERMAL_POINTS)
    # Positions reach over the whole sensor, whatever size a configuration gives it.
    x.formula("TempRegionXMax", "SW - 1", [("SW", "SensorWidth")])
    x.formula("TempRegionYMax", "SH - 1", [("SH", "SensorHeight")])
    x.formula("TempRegionRadiusMax", "SH / 2", [("SH", "SensorHeight")])
    t.integer(cat, "TempRegionCenterPointPositionX", "TempRegionSelector_Val", n, 0, w - 1, 4, "TempRegionXMax")
    t.integer(cat, "TempRegionCenterPointPositionY", "TempRegionSelector_Val", n, 0, h - 1, 2, "TempRegionYMax")
    t.integer(cat, "TempRegionRadius", "TempRegionSelector_Val", n, 0, min(w, h) // 2, 2, "TempRegionRadiusMax")
    x.enum(cat, "TempRegionPointSelector", [("Point%d" % i, i) for i in range(THERMAL_POINTS)],
           selected=("TempRegionPointPositionX", "TempRegionPointPositionY"))
    x.formula("TempRegionPointIndex", "R * %d + P" % THERMAL_POINTS,
              [("R", "TempRegionSelector_Val"), ("P", "TempRegionPointSelector_Val")])
    t.integer(cat, "TempRegionPointPositionX", "TempRegionPointIndex", n * THERMAL_POINTS, 0, w - 1, 4,
              "TempRegionXMax")
    t.integer(cat, "TempRegionPointPositionY", "TempRegionPointIndex", n * THERMAL_POINTS, 0, h - 1, 2,
              "TempRegionYMax")

    alarm = ["TempRegionAlarmRuleEnable", "TempRegionAlarmRuleSource", "TempRegionAlarmRuleCondition",
             "TempRegionAlarmReferenceValue", "TempRegionAlarmRecoveryABSValue"]
    x.enum(cat, "TempRegionAlarmRuleSelector", THERMAL_REGIONS, selected=alarm)
    t.boolean(cat, "TempRegionAlarmRuleEnable", "TempRegionAlarmRuleSelector_Val", n)
    t.enum(cat, "TempRegionAlarmRuleSource", "TempRegionAlarmRuleSelector_Val", n, STATISTICS)
    t.enum(cat, "TempRegionAlarmRuleCondition", "TempRegionAlarmRuleSelector_Val", n, CONDITIONS)
    # The camera's own ranges, narrower than what a client assumes before reading them.
    t.floatv(cat, "TempRegionAlarmReferenceValue", "TempRegionAlarmRuleSelector_Val", n, -20.0, 650.0, "C")
    t.floatv(cat, "TempRegionAlarmRecoveryABSValue", "TempRegionAlarmRuleSelector_Val", n, 0.5, 10.0, "C")

    display = ["RegionDisplayEnable", "RegionDisplayMaxTempEnable", "RegionDisplayMinTempEnable",
               "RegionDisplayAvgTempEnable", "RegionDisplayAlarmEnable"]
    x.enum(cat, "RegionDisplaySelector", THERMAL_REGIONS, selected=display)
    for name in display:
        t.boolean(cat, name, "RegionDisplaySelector_Val", n)

    rule = ["MultiRegionAlarmRuleEnable", "MultiRegionIndexOne", "MultiRegionIndexTwo", "MultiRegionAlarmRuleSource",
            "MultiRegionAlarmRuleCondition", "MultiRegionAlarmRuleReferenceValue"]
    x.enum(cat, "MultiRegionAlarmRuleSelector", [("Rule%d" % i, i) for i in range(THERMAL_RULES)], selected=rule)
    t.boolean(cat, "MultiRegionAlarmRuleEnable", "MultiRegionAlarmRuleSelector_Val", THERMAL_RULES)
    # A region by its number + 1; 0 compares with none.
    index = [("None", 0)] + [(e[0], e[1] + 1) for e in THERMAL_REGIONS]
    t.enum(cat, "MultiRegionIndexOne", "MultiRegionAlarmRuleSelector_Val", THERMAL_RULES, index)
    t.enum(cat, "MultiRegionIndexTwo", "MultiRegionAlarmRuleSelector_Val", THERMAL_RULES, index)
    t.enum(cat, "MultiRegionAlarmRuleSource", "MultiRegionAlarmRuleSelector_Val", THERMAL_RULES, STATISTICS)
    t.enum(cat, "MultiRegionAlarmRuleCondition", "MultiRegionAlarmRuleSelector_Val", THERMAL_RULES, CONDITIONS)
    t.floatv(cat, "MultiRegionAlarmRuleReferenceValue", "MultiRegionAlarmRuleSelector_Val", THERMAL_RULES,
             -20.0, 650.0, "C")

    x.boolean(cat, "LegendDisplayEnable", 1)
    x.enum(cat, "OverScreenDisplayProcessor", [("None", 0), ("Camera", 1), ("Client", 2)], 1)

    # Image and measurement settings the screening page shows beside them.
    x.boolean("AnalogControl", "GammaEnable")
    x.boolean("ImageQualityControl", "SharpnessEnable")
    x.integer("ImageQualityControl", "Sharpness", 50, 0, 100)
    x.boolean("ImageQualityControl", "NoiseReductionEnable", 1)
    x.floatv("TemperatureMeasurement", "AtmosphericTransmissivity", 0.95, 0.01, 1.0)
    x.enum("TemperatureMeasurement", "TempMeasurementRange",
           [("Low", 0), ("High", 1)])
    x.floatv("TemperatureMeasurement", "TargetDistance", 2.0, 0.5, 100.0, unit="m")
    x.floatv("TemperatureMeasurement", "FullScreenEmissivity", 0.95, 0.01, 1.0)
    x.boolean("TemperatureMeasurement", "MtExpertMode")
    t.boolean(cat, "TempRegionReflectEnable", "TempRegionSelector_Val", n)
    t.floatv(cat, "TempRegionReflectance", "TempRegionSelector_Val", n, 0.0, 1.0)
    t.floatv(cat, "TempRegionTargetDistance", "TempRegionSelector_Val", n, 0.5, 100.0, "m")
    t.floatv(cat, "TempRegionEmissivity", "TempRegionSelector_Val", n, 0.01, 1.0)
    assert t.next <= 0x10000


def thermal():
    x = Xml("VK-TH640", gige=True)
    device_control(x)
    image_format(x, 640, 512, ["Mono8", "Mono16"])
    acquisition(x, 25, 50)
    analog(x)
    chunks_events(x, thermal=True)
    transport(x)
    io_and_sets(x, ["UserSet1", "ThermalConfig"])
    x.command("ThermalControl", "TempControlLoad")
    x.enum("ThermalControl", "TemperatureUnit", [("Celsius", 0), ("Fahrenheit", 1), ("Kelvin", 2)])
    x.enum("ThermalControl", "ThermalRegionSelector", [("Region%d" % i, i) for i in range(22)])
    x.boolean("ThermalControl", "ThermalRegionEnable")
    x.enum("ThermalControl", "ThermalRegionType", [("Point", 0), ("Line", 1), ("Polygon", 2), ("Circle", 3)])
    x.boolean("ThermalControl", "ThermalAlarmEnable")
    x.enum("ThermalControl", "ThermalAlarmRule", [("Max", 0), ("Min", 1), ("Average", 2), ("Difference", 3)])
    x.floatv("ThermalControl", "ThermalAlarmThreshold", 60.0, -40.0, 550.0, unit="C")
    x.boolean("ThermalControl", "ThermalOSDEnable", 1)
    # The kind of on-screen display the frames' settings chunk carries; 2
    # draws the regions and the colour strip.
    x.integer("ThermalControl", "ThermalOSDMode", 2, 0, 3)
    x.enum("ThermalControl", "PalettesMode",
           [("WhiteHot", 0), ("BlackHot", 1), ("Iron", 2), ("Rainbow", 3), ("Lava", 4), ("RedHot", 5),
            ("Arctic", 6), ("Amber", 7), ("GreenHot", 8), ("Medical", 9), ("Ocean", 10), ("Sepia", 11),
            ("Glowbow", 12), ("Fusion", 13)])
    thermal_screening(x, 640, 512)
    return x


def compressed():
    x = Xml("VK-GJ2048", gige=True)
    device_control(x)
    image_format(x, 2048, 1536, ["Mono8", "BayerRG8", "Mono12Packed", "JPEG", "HB_Mono8", "HB_BayerRG8",
                                 "HB_Mono12Packed"])
    acquisition(x, 30, 120)
    analog(x)
    x.enum("ImageFormatControl", "ImageCompressionMode", [("Off", 0), ("JPEG", 1), ("HB", 2)])
    x.integer("ImageFormatControl", "ImageCompressionQuality", 90, 50, 100)
    chunks_events(x)
    transport(x)
    io_and_sets(x, ["UserSet1"])
    return x


def cxp_camera():
    x = Xml("VK-CXP5120")
    device_control(x, gige=False)
    image_format(x, 5120, 5120, ["Mono8", "Mono10", "Mono12"])
    acquisition(x, 30, 80)
    analog(x)
    chunks_events(x)
    transport(x, gige=False)
    io_and_sets(x, ["UserSet1"])
    x.enum("CoaXPress", "CxpLinkConfiguration", [("CXP6_X1", 0x28), ("CXP6_X2", 0x30), ("CXP12_X4", 0x48)])
    return x


def gentl_interface():
    x = Xml("VK-CXP-IF")
    x.string("InterfaceControl", "InterfaceID", 64, "RO")
    x.string("InterfaceControl", "InterfaceType", 64, "RO")
    x.integer("InterfaceControl", "DeviceSelector", 0, 0, 3)
    x.boolean("InterfaceControl", "CameraDeviceEnable", 1)
    x.integer("InterfaceControl", "DeviceCount", 1, access="RO")
    # The board's sensor, polled every second; a status follows from it.
    x.floatv(None, "BoardTemperatureSensor", 45.0, -20, 100)
    x.floatv("InterfaceControl", "BoardTemperature", 0, -20, 100, "RO", "C",
             extra="<PollingTime>1000</PollingTime>", pvalue="BoardTemperatureSensor")
    x.formula("BoardTemperatureHot", "T > 60", [("T", "BoardTemperature")])
    x.enum("InterfaceControl", "BoardTemperatureStatus", [("Normal", 0), ("High", 1)], access="RO",
           pvalue="BoardTemperatureHot")
    x.integer("TransportLayerControl", "PayloadSize", 4, access="RO")
    return x



# The depth and profile formats of the 3D cameras; C32 and ABC32 are the
# maker's codes.
PIXEL.update({"Coord3D_C16": 0x011000B8, "C32": 0x81203006, "Coord3D_ABC16": 0x023000B9,
              "Coord3D_ABC32f": 0x026000C0, "Coord3D_ABC32f_Planar": 0x026000C1, "ABC32": 0x82603001})


def camera_3d(model, gige):
    """A 3D camera streaming the scene of SimScene3D: depth images, or
    profiles of one line per frame row (served by scene3d.ini only)."""
    x = Xml(model, gige=gige)
    device_control(x, gige=gige)
    image_format(x, 640, 480, ["Mono12", "Mono16", "Coord3D_C16", "C32", "Coord3D_ABC16", "Coord3D_ABC32f",
                               "Coord3D_ABC32f_Planar", "ABC32"], "Coord3D_C16")
    acquisition(x, 30, 200)
    analog(x)
    chunks_events(x)
    transport(x, gige=gige)
    io_and_sets(x, ["UserSet1", "Calibration3D"])
    x.enum("Scan3dControl", "Scan3dDistanceUnit", [("Micrometer", 0)], access="RO")
    x.floatv("Scan3dControl", "Scan3dCoordinateScale", 1.0, 0, 1000, "RO")
    x.integer("Scan3dControl", "Scan3dPointPitch", 20, access="RO")
    x.boolean("Scan3dControl", "Scan3dInvalidDataFlag", 1, "RO")
    return x


def gige_3d():
    return camera_3d("VK-3D640", True)


def usb_3d():
    return camera_3d("VK-3D640U", False)

if __name__ == "__main__":
    for name, fn in (("gige_mono", gige_mono), ("gige_colour", gige_colour), ("usb_colour", usb_colour),
                     ("usb_colour_lut1024", usb_colour_lut1024), ("gige_frame_info", gige_frame_info),
                     ("cl_linescan", cl_linescan), ("thermal", thermal), ("compressed", compressed),
                     ("cxp_camera", cxp_camera), ("gentl_interface", gentl_interface),
                     ("gige_linescan", gige_linescan), ("gige_linescan_prnu", gige_linescan_prnu),
                     ("gige_linescan_ffc", gige_linescan_ffc), ("gige_3d", gige_3d), ("usb_3d", usb_3d)):
        with open("models/%s.xml" % name, "w") as f:
            f.write(fn().text())
