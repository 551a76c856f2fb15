<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QIntegerParamSetCtrl</name>
    <message>
        <source>Range:%1 to %2</source>
        <translation>范围：%1 到 %2</translation>
    </message>
</context>
<context>
    <name>QPropertyLineEdit</name>
    <message>
        <source>Length Limit: %1</source>
        <translation>长度限制：%1</translation>
    </message>
    <message>
        <source>Range: %1 to %2</source>
        <translation>范围：%1 到 %2</translation>
    </message>
</context>
<context>
    <name>VeskFeatureDrawWidget</name>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>ReDraw</source>
        <translation>重绘</translation>
    </message>
</context>
<context>
    <name>VeskFeatureTree</name>
    <message>
        <source>Failed to set the feature value.</source>
        <translation>设置属性值失败。</translation>
    </message>
    <message>
        <source>Node &apos;%1&apos;:failed to save value &apos;%2&apos;. %3</source>
        <translation>节点“%1”：保存值“%2”失败。%3</translation>
    </message>
    <message>
        <source>Node &apos;%1&apos;: Failed to execute Node. %2</source>
        <translation>节点“%1”：执行节点失败。%2</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Recommended value: %1</source>
        <translation>推荐值：%1</translation>
    </message>
    <message>
        <source>The camera is about to reboot. Reconnect the
camera later.</source>
        <translation>相机即将重启，请稍后
重新连接相机。</translation>
    </message>
</context>
<context>
    <name>VeskPropertySpinBox</name>
    <message>
        <source>Min:%1; Max:%2; Step Value:%3</source>
        <translation>最小值：%1；最大值：%2；步长：%3</translation>
    </message>
</context>
</TS>
