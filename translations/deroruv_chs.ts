<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>SettingWSC</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <source>Halvo Driver 1.0 build - </source>
        <translation>Halvo 驱动程序 1.0 构建 - </translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>TabWSC</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Halvo Driver Series for WS/WSC 1.0 started.</source>
        <translation>Halvo 驱动程序系列 WS/WSC 1.0 已启动。</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
</context>
</TS>
