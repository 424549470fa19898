<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>SettingWSC</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <source>Halvo Driver 1.0 build - </source>
        <translation>Halvo ドライバー 1.0 ビルド - </translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
</context>
<context>
    <name>TabWSC</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Halvo Driver Series for WS/WSC 1.0 started.</source>
        <translation>Halvo ドライバーシリーズ WS/WSC 1.0 を起動しました。</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>情報</translation>
    </message>
</context>
</TS>
