<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>VeskDeviceTree</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Searching for GenTL devices with the computer...</source>
        <translation>正在搜索计算机上的GenTL设备...</translation>
    </message>
    <message>
        <source>Searching for CameraLink camera(s) in the same subnet with the computer...</source>
        <translation>正在搜索与计算机同一子网的CameraLink相机...</translation>
    </message>
    <message>
        <source>Enumeration failed.</source>
        <translation>枚举失败。</translation>
    </message>
    <message>
        <source>Other Device</source>
        <translation>其他设备</translation>
    </message>
    <message>
        <source>Virtual Device</source>
        <translation>虚拟设备</translation>
    </message>
    <message>
        <source>The GenTL producer cannot be loaded.</source>
        <translation>无法加载GenTL生产者。</translation>
    </message>
</context>
<context>
    <name>VeskGenTLMenu</name>
    <message>
        <source>Virtual Port</source>
        <translation>虚拟端口</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Default Load</source>
        <translation>默认加载</translation>
    </message>
    <message>
        <source>Import Cti File</source>
        <translation>导入Cti文件</translation>
    </message>
    <message>
        <source>Select Cti File.</source>
        <translation>选择Cti文件。</translation>
    </message>
    <message>
        <source>The cti file have been load.</source>
        <translation>该cti文件已加载。</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>It is the default load cti file.</source>
        <translation>这是默认加载的cti文件。</translation>
    </message>
</context>
</TS>
