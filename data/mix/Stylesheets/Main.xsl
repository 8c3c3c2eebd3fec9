<?xml version="1.0" encoding="UTF-8"?>
<!-- The section pages of a mix project. The section to render is Project/Section (sName, sTitle).
     Inputs are text fields inside the page's form, named "id|sName|i" or "id|sName|i|j" (property
     id, the property's sName, element indices from 0); action buttons have the id "UpdateButton"
     and the action's key as name; the hint paragraph has the id "HintText"; next to each input a
     span with the id "Refused|" + the input's name holds the message when a typed value is
     refused. Strings 60 to 64 head the proportions' columns in their stored order. Captions come from the
     string table ("urn:Application"), unit texts from the definitions ("urn:clsDefinitions");
     every value of the project is written as text only. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:app="urn:Application" xmlns:defs="urn:clsDefinitions" exclude-result-prefixes="app defs">
  <xsl:output method="html" encoding="UTF-8"/>

  <xsl:variable name="section" select="string(/Project/Section/@sName)"/>
  <xsl:variable name="P" select="/Project/Property"/>

  <xsl:template match="/">
    <html>
      <head>
        <title><xsl:value-of select="/Project/Section/@sTitle"/></title>
        <link rel="stylesheet" type="text/css" href="styles.css"/>
      </head>
      <body class="normal">
        <h1><xsl:value-of select="/Project/Section/@sTitle"/></h1>
        <p id="HintText" class="hint"><xsl:call-template name="hint"/></p>
        <form name="page" action="#">
          <xsl:choose>
            <xsl:when test="$section = 'Level1Input1'"><xsl:call-template name="constituents"/></xsl:when>
            <xsl:when test="$section = 'Level1Input2'"><xsl:call-template name="limits"/></xsl:when>
            <xsl:when test="$section = 'Volumetric'">
              <xsl:call-template name="rows"><xsl:with-param name="id" select="7"/><xsl:with-param name="ids" select="18"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'Gravimetric'">
              <xsl:call-template name="rows"><xsl:with-param name="id" select="8"/><xsl:with-param name="ids" select="18"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'BatchResponses'">
              <xsl:call-template name="columns"><xsl:with-param name="first" select="9"/><xsl:with-param name="last" select="11"/><xsl:with-param name="ids" select="18"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'LabResponses'"><xsl:call-template name="lab"/></xsl:when>
            <xsl:when test="$section = 'DesireCost'">
              <xsl:call-template name="curve"><xsl:with-param name="x" select="12"/><xsl:with-param name="y" select="13"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'DesireEAStrength'">
              <xsl:call-template name="curve"><xsl:with-param name="x" select="14"/><xsl:with-param name="y" select="15"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'Desire28DayStrength'">
              <xsl:call-template name="curve"><xsl:with-param name="x" select="16"/><xsl:with-param name="y" select="17"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'Level2Volumetric'">
              <xsl:call-template name="rows"><xsl:with-param name="id" select="24"/><xsl:with-param name="ids" select="0"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'Level2Gravimetric'">
              <xsl:call-template name="rows"><xsl:with-param name="id" select="25"/><xsl:with-param name="ids" select="0"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'Level2Proportions'">
              <xsl:call-template name="columns"><xsl:with-param name="first" select="20"/><xsl:with-param name="last" select="23"/><xsl:with-param name="ids" select="0"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'Level2Responses'">
              <xsl:call-template name="columns"><xsl:with-param name="first" select="26"/><xsl:with-param name="last" select="28"/><xsl:with-param name="ids" select="0"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'Level2Desirability'">
              <xsl:call-template name="columns"><xsl:with-param name="first" select="29"/><xsl:with-param name="last" select="32"/><xsl:with-param name="ids" select="0"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'Level1Input'">
              <xsl:call-template name="group"><xsl:with-param name="children" select="'2,40'"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'Level1Output'">
              <xsl:call-template name="group"><xsl:with-param name="children" select="'16,17,18'"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'Level2Input'">
              <xsl:call-template name="group"><xsl:with-param name="children" select="'41,19,20,21'"/></xsl:call-template>
            </xsl:when>
            <xsl:when test="$section = 'Level2Output'">
              <xsl:call-template name="group"><xsl:with-param name="children" select="'22,23,24,26,25'"/></xsl:call-template>
            </xsl:when>
            <xsl:otherwise>
              <p id="SectionName"><xsl:value-of select="app:sStringTable(80)"/>: <xsl:value-of select="$section"/></p>
            </xsl:otherwise>
          </xsl:choose>
        </form>
      </body>
    </html>
  </xsl:template>

  <!-- The hint of the section. -->
  <xsl:template name="hint">
    <xsl:choose>
      <xsl:when test="$section = 'Level1Input1'"><xsl:value-of select="app:sStringTable(81)"/></xsl:when>
      <xsl:when test="$section = 'Level1Input2'"><xsl:value-of select="app:sStringTable(82)"/></xsl:when>
      <xsl:when test="$section = 'Volumetric'"><xsl:value-of select="app:sStringTable(83)"/></xsl:when>
      <xsl:when test="$section = 'Gravimetric'"><xsl:value-of select="app:sStringTable(84)"/></xsl:when>
      <xsl:when test="$section = 'BatchResponses'"><xsl:value-of select="app:sStringTable(85)"/></xsl:when>
      <xsl:when test="$section = 'LabResponses'"><xsl:value-of select="app:sStringTable(86)"/></xsl:when>
      <xsl:when test="starts-with($section, 'Desire')"><xsl:value-of select="app:sStringTable(87)"/></xsl:when>
      <xsl:when test="$section = 'Level1Input'"><xsl:value-of select="app:sStringTable(89)"/></xsl:when>
      <xsl:when test="$section = 'Level1Output'"><xsl:value-of select="app:sStringTable(90)"/></xsl:when>
      <xsl:when test="$section = 'Level2Input'"><xsl:value-of select="app:sStringTable(91)"/></xsl:when>
      <xsl:when test="$section = 'Level2Output'"><xsl:value-of select="app:sStringTable(92)"/></xsl:when>
      <xsl:when test="starts-with($section, 'Level2')"><xsl:value-of select="app:sStringTable(88)"/></xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- A property's caption with its unit in brackets. -->
  <xsl:template name="caption">
    <xsl:param name="p"/>
    <xsl:value-of select="app:sStringTable(number($p/iStringID))"/>
    <xsl:if test="$p/iUnit and string($p/iUnit) != ''"> (<xsl:value-of select="defs:sUnitText(number($p/iUnit))"/>)</xsl:if>
  </xsl:template>

  <!-- A text input for one element of a property. -->
  <xsl:template name="input">
    <xsl:param name="p"/>
    <xsl:param name="i"/>
    <input type="text" class="input" name="{$p/@iID}|{$p/@sName}|{$i}" value="{$p/ArrayElement[$i + 1]}"/>
    <span class="refusal" id="Refused|{$p/@iID}|{$p/@sName}|{$i}"></span>
  </xsl:template>

  <xsl:template name="button">
    <xsl:param name="key"/>
    <xsl:param name="caption"/>
    <input type="button" class="button" id="UpdateButton" name="{$key}" value="{$caption}"/>
  </xsl:template>

  <!-- Specific gravity and unit cost of the four constituents. -->
  <xsl:template name="constituents">
    <xsl:variable name="g" select="$P[@iID = 1]"/>
    <xsl:variable name="c" select="$P[@iID = 2]"/>
    <table class="input">
      <tr><th></th><th><xsl:call-template name="caption"><xsl:with-param name="p" select="$g"/></xsl:call-template></th>
          <th><xsl:call-template name="caption"><xsl:with-param name="p" select="$c"/></xsl:call-template></th></tr>
      <xsl:for-each select="$g/ArrayElement">
        <xsl:variable name="i" select="position() - 1"/>
        <tr>
          <td><xsl:value-of select="app:sStringTable(number(substring('60616364', 2 * $i + 1, 2)))"/></td>
          <td><xsl:call-template name="input"><xsl:with-param name="p" select="$g"/><xsl:with-param name="i" select="$i"/></xsl:call-template></td>
          <td><xsl:call-template name="input"><xsl:with-param name="p" select="$c"/><xsl:with-param name="i" select="$i"/></xsl:call-template></td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <!-- The low and high limits of the four factors, and the trial batches' action. -->
  <xsl:template name="limits">
    <table class="input">
      <tr><th></th><th><xsl:value-of select="app:sStringTable(65)"/></th><th><xsl:value-of select="app:sStringTable(66)"/></th></tr>
      <xsl:for-each select="$P[@iID = 6] | $P[@iID = 3] | $P[@iID = 4] | $P[@iID = 5]">
        <xsl:sort select="number(@iID = 6)" order="descending"/>
        <xsl:sort select="number(@iID)"/>
        <xsl:variable name="p" select="."/>
        <tr>
          <td><xsl:call-template name="caption"><xsl:with-param name="p" select="$p"/></xsl:call-template></td>
          <td><xsl:call-template name="input"><xsl:with-param name="p" select="$p"/><xsl:with-param name="i" select="0"/></xsl:call-template></td>
          <td><xsl:call-template name="input"><xsl:with-param name="p" select="$p"/><xsl:with-param name="i" select="1"/></xsl:call-template></td>
        </tr>
      </xsl:for-each>
    </table>
    <p><xsl:call-template name="button"><xsl:with-param name="key" select="'TrialBatches'"/><xsl:with-param name="caption" select="app:sStringTable(70)"/></xsl:call-template></p>
  </xsl:template>

  <!-- A two-level property: a row per batch or mix, a column per proportion. ids: the property
       of the mix ids (0: mixes numbered from 1). -->
  <xsl:template name="rows">
    <xsl:param name="id"/>
    <xsl:param name="ids"/>
    <xsl:variable name="p" select="$P[@iID = $id]"/>
    <xsl:choose>
      <xsl:when test="not($p/ArrayElement)"><p class="empty"><xsl:value-of select="app:sStringTable(77)"/></p></xsl:when>
      <xsl:otherwise>
        <p><xsl:call-template name="caption"><xsl:with-param name="p" select="$p"/></xsl:call-template></p>
        <table class="output">
          <tr><th><xsl:value-of select="app:sStringTable(67)"/></th>
            <xsl:for-each select="$p/ArrayElement[1]/ArrayElement"><th><xsl:value-of select="app:sStringTable(59 + position())"/></th></xsl:for-each>
          </tr>
          <xsl:for-each select="$p/ArrayElement">
            <xsl:variable name="k" select="position()"/>
            <tr>
              <td><xsl:call-template name="mix"><xsl:with-param name="ids" select="$ids"/><xsl:with-param name="k" select="$k"/></xsl:call-template></td>
              <xsl:for-each select="ArrayElement"><td><xsl:value-of select="."/></td></xsl:for-each>
            </tr>
          </xsl:for-each>
        </table>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="mix">
    <xsl:param name="ids"/>
    <xsl:param name="k"/>
    <xsl:choose>
      <xsl:when test="$ids &gt; 0"><xsl:value-of select="$P[@iID = $ids]/ArrayElement[$k]"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$k"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- One-level properties first..last side by side: a row per batch or mix. -->
  <xsl:template name="columns">
    <xsl:param name="first"/>
    <xsl:param name="last"/>
    <xsl:param name="ids"/>
    <xsl:variable name="cols" select="$P[@iID &gt;= $first and @iID &lt;= $last]"/>
    <xsl:choose>
      <xsl:when test="not($cols[1]/ArrayElement)"><p class="empty"><xsl:value-of select="app:sStringTable(77)"/></p></xsl:when>
      <xsl:otherwise>
        <table class="output">
          <tr><th><xsl:value-of select="app:sStringTable(67)"/></th>
            <xsl:for-each select="$cols"><th><xsl:call-template name="caption"><xsl:with-param name="p" select="."/></xsl:call-template></th></xsl:for-each>
          </tr>
          <xsl:for-each select="$cols[1]/ArrayElement">
            <xsl:variable name="k" select="position()"/>
            <tr>
              <td><xsl:call-template name="mix"><xsl:with-param name="ids" select="$ids"/><xsl:with-param name="k" select="$k"/></xsl:call-template></td>
              <xsl:for-each select="$cols"><td><xsl:value-of select="ArrayElement[$k]"/></td></xsl:for-each>
            </tr>
          </xsl:for-each>
        </table>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The laboratory results of each trial batch, with Reset and the optimisation. -->
  <xsl:template name="lab">
    <xsl:variable name="cols" select="$P[@iID &gt;= 33 and @iID &lt;= 35]"/>
    <xsl:choose>
      <xsl:when test="not($P[@iID = 18]/ArrayElement)"><p class="empty"><xsl:value-of select="app:sStringTable(77)"/></p></xsl:when>
      <xsl:otherwise>
        <table class="input">
          <tr><th><xsl:value-of select="app:sStringTable(67)"/></th>
            <xsl:for-each select="$cols"><th><xsl:call-template name="caption"><xsl:with-param name="p" select="."/></xsl:call-template></th></xsl:for-each>
          </tr>
          <xsl:for-each select="$P[@iID = 18]/ArrayElement">
            <xsl:variable name="k" select="position()"/>
            <tr>
              <td><xsl:value-of select="."/></td>
              <xsl:for-each select="$cols">
                <td><xsl:call-template name="input"><xsl:with-param name="p" select="."/><xsl:with-param name="i" select="$k - 1"/></xsl:call-template></td>
              </xsl:for-each>
            </tr>
          </xsl:for-each>
        </table>
        <p>
          <xsl:call-template name="button"><xsl:with-param name="key" select="'Reset'"/><xsl:with-param name="caption" select="app:sStringTable(71)"/></xsl:call-template>
          <xsl:text> </xsl:text>
          <xsl:call-template name="button"><xsl:with-param name="key" select="'OptimizeMixes'"/><xsl:with-param name="caption" select="app:sStringTable(72)"/></xsl:call-template>
        </p>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The points of a desirability curve, its chart and its action. -->
  <xsl:template name="curve">
    <xsl:param name="x"/>
    <xsl:param name="y"/>
    <xsl:variable name="px" select="$P[@iID = $x]"/>
    <xsl:variable name="py" select="$P[@iID = $y]"/>
    <img class="chart" src="UpdateChart_{$x}_{$y}.png" alt=""/>
    <table class="input">
      <tr><th><xsl:value-of select="app:sStringTable(68)"/></th>
        <th><xsl:call-template name="caption"><xsl:with-param name="p" select="$px"/></xsl:call-template></th>
        <th><xsl:call-template name="caption"><xsl:with-param name="p" select="$py"/></xsl:call-template></th></tr>
      <xsl:for-each select="$px/ArrayElement">
        <xsl:variable name="i" select="position() - 1"/>
        <tr>
          <td><xsl:value-of select="position()"/></td>
          <td><xsl:call-template name="input"><xsl:with-param name="p" select="$px"/><xsl:with-param name="i" select="$i"/></xsl:call-template></td>
          <td><xsl:call-template name="input"><xsl:with-param name="p" select="$py"/><xsl:with-param name="i" select="$i"/></xsl:call-template></td>
        </tr>
      </xsl:for-each>
    </table>
    <p><xsl:call-template name="button"><xsl:with-param name="key" select="concat('UpdateChart_', $x, '_', $y)"/><xsl:with-param name="caption" select="app:sStringTable(73)"/></xsl:call-template></p>
  </xsl:template>

  <!-- A group: what it holds, and whether trial batches and optimised mixes exist. -->
  <xsl:template name="group">
    <xsl:param name="children"/>
    <p><xsl:value-of select="app:sStringTable(74)"/></p>
    <ul>
      <xsl:call-template name="items"><xsl:with-param name="list" select="concat($children, ',')"/></xsl:call-template>
    </ul>
    <p id="TrialBatchesCreated"><xsl:value-of select="app:sStringTable(75)"/><xsl:text> </xsl:text>
      <xsl:call-template name="yesno"><xsl:with-param name="v" select="$P[@iID = 36]/vValue"/></xsl:call-template></p>
    <p id="MixesOptimized"><xsl:value-of select="app:sStringTable(76)"/><xsl:text> </xsl:text>
      <xsl:call-template name="yesno"><xsl:with-param name="v" select="$P[@iID = 37]/vValue"/></xsl:call-template></p>
  </xsl:template>

  <xsl:template name="items">
    <xsl:param name="list"/>
    <xsl:if test="contains($list, ',')">
      <li><xsl:value-of select="app:sStringTable(number(substring-before($list, ',')))"/></li>
      <xsl:call-template name="items"><xsl:with-param name="list" select="substring-after($list, ',')"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="yesno">
    <xsl:param name="v"/>
    <xsl:choose>
      <xsl:when test="string($v) = 'True'"><xsl:value-of select="app:sStringTable(78)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="app:sStringTable(79)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
